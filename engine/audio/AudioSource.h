#pragma once
// A sound emitter on an object: one main clip (play, stop, pause, loop) plus fire-and-forget
// one-shots. IsPlaying() is about the main clip only. Volume, pitch and loop may be changed
// while playing; the module passes them on each frame. Sounds are not positioned in 3D.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource : public Component {
    ENG_COMPONENT(AudioSource, Component)
public:
    // Settings
    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = true;  // plays the clip each time the source is enabled
    bool loop = false;
    bool mute = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    static void Describe(Schema<AudioSource>& s);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    float PlaybackTime() const;  // seconds into the main clip

    // Called by the module each frame.
    void Sync();
    static const std::vector<AudioSource*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float EffectiveVolume() const { return mute ? 0.0f : std::max(volume, 0.0f); }
    uint32_t Owner() const { return static_cast<uint32_t>(InstanceId()); }
    audio::VoiceId _voice;
};

}  // namespace eng
