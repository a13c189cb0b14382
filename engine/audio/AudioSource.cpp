/*
 * Ties a component to its voices in the mixer. _voice is the id of the main clip, which pause,
 * stop, time and Sync act on; one-shots share the owner number but their ids are not kept. Enabled
 * sources sit in one list that the module walks each frame to call Sync. Without an installed
 * module, playback calls do nothing and queries report not playing or 0.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioModule.h"

namespace eng {

namespace {
// Built on first use, so it doesn't depend on the order of static initialisation across files. It
// holds plain pointers, which OnDisable must take out again.
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> s;
    return s;
}
audio::Mixer* MixerOrNull() {
    AudioModule* m = AudioModule::Instance();
    return m ? &m->GetMixer() : nullptr;
}
}  // namespace

void AudioSource::Describe(Schema<AudioSource>& s) {
    s.Field("clip", &AudioSource::clip, "the main sound");
    s.Field("playOnAwake", &AudioSource::playOnAwake, "play the clip whenever the source is enabled");
    s.Field("loop", &AudioSource::loop, "start over at the end");
    s.Field("mute", &AudioSource::mute, "silent, still advancing");
    s.Field("volume", &AudioSource::volume, "0..1");
    s.Field("pitch", &AudioSource::pitch, "playback speed; 2 is an octave up and twice as fast");
}

const std::vector<AudioSource*>& AudioSource::All() { return Sources(); }

void AudioSource::OnEnable() {
    Sources().push_back(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    auto& s = Sources();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Stopping by owner also silences one-shots, which _voice can't reach.
    if (audio::Mixer* m = MixerOrNull()) m->StopOwner(Owner());
    _voice = {};
}

void AudioSource::OnDestroy() {
    if (audio::Mixer* m = MixerOrNull()) m->StopOwner(Owner());
}

void AudioSource::Play() {
    audio::Mixer* m = MixerOrNull();
    if (!m || !IsActiveAndEnabled()) return;
    // A restart replaces the main sound instead of layering over it, while one-shots carry on.
    // With a null clip the mixer returns an invalid id, so the source ends up not playing.
    if (_voice.Valid()) m->Stop(_voice);
    _voice = m->Play(clip, Owner(), EffectiveVolume(), pitch, loop);
}

void AudioSource::Stop() {
    if (audio::Mixer* m = MixerOrNull(); m && _voice.Valid()) m->Stop(_voice);
    _voice = {};
}

void AudioSource::Pause() {
    if (audio::Mixer* m = MixerOrNull(); m && _voice.Valid()) m->SetPaused(_voice, true);
}

void AudioSource::UnPause() {
    if (audio::Mixer* m = MixerOrNull(); m && _voice.Valid()) m->SetPaused(_voice, false);
}

bool AudioSource::IsPlaying() const {
    audio::Mixer* m = MixerOrNull();
    return m && _voice.Valid() && m->IsPlaying(_voice);
}

float AudioSource::PlaybackTime() const {
    audio::Mixer* m = MixerOrNull();
    return m && _voice.Valid() ? m->Time(_voice) : 0.0f;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    audio::Mixer* m = MixerOrNull();
    if (!m || !oneShot || !IsActiveAndEnabled()) return;
    // Volume and pitch are fixed at this moment, since Sync updates _voice alone: volume 0.5 with
    // scale 0.5 stays at 0.25 even if the source is muted later. The source's loop setting is not
    // applied.
    m->Play(oneShot, Owner(), EffectiveVolume() * std::max(volumeScale, 0.0f), pitch, false);
}

void AudioSource::Sync() {
    // An ended voice no longer resolves in the mixer, so a leftover id has no effect here. Muting
    // sends volume 0 and leaves the position moving.
    if (audio::Mixer* m = MixerOrNull(); m && _voice.Valid()) m->Set(_voice, EffectiveVolume(), pitch, loop);
}

}  // namespace eng
