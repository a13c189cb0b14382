#pragma once
// Voices playing clips, mixed to float stereo. The device thread calls Mix; without a device
// the module calls Advance with the frame time, so play positions (and IsPlaying) move the same
// way headless. Voices live in a fixed table: playing a sound allocates nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/audio/AudioClip.h"

namespace eng::audio {

struct VoiceId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool Valid() const { return index != UINT32_MAX; }
};

class Mixer {
public:
    static constexpr int kVoices = 48;

    // Starts a voice; `owner` groups the voices of one source. Invalid when every voice is busy
    // (the quietest non-looping one is taken over first).
    VoiceId Play(std::shared_ptr<AudioClip> clip, uint32_t owner, float volume, float pitch, bool loop, float startTime = 0);
    void Stop(VoiceId v);
    void StopOwner(uint32_t owner);
    bool IsPlaying(VoiceId v) const;
    float Time(VoiceId v) const;  // seconds into the clip
    void Set(VoiceId v, float volume, float pitch, bool loop);
    void SetPaused(VoiceId v, bool paused);
    int ActiveVoices() const;

    void Advance(double seconds);
    void Mix(float* stereo, int frames, int outputRate);
    float masterVolume = 1.0f;
    // The frame clock (unscaled seconds): a voice started mid-frame counts from that frame's
    // time, one started between frames from the next frame's start.
    double (*clock)() = nullptr;

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0;  // frames into the clip
        float volume = 1, pitch = 1;
        bool loop = false, active = false, paused = false;
        bool fresh = false;  // not yet advanced: the first step counts from `started`
        double started = 0;
        uint32_t owner = 0;
        uint32_t generation = 0;
    };
    Voice* Find(VoiceId v);
    const Voice* Find(VoiceId v) const;
    static bool Step(Voice& v, double frames);  // false when the voice ended
    mutable std::mutex _lock;
    std::array<Voice, kVoices> _voices{};
};

}  // namespace eng::audio
