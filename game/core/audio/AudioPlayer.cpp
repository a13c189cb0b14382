/*
 * Plays background music as an endless playlist and sound effects as one-shots, and loads, saves
 * and copies the sound groups. OnFrame starts the next clip whenever the music source has fallen
 * silent, while effects go through the groups' Play methods or PlaySFX, which share PlayOnce. The
 * groups' Serde readers follow one pattern: CheckKeys rejects unknown keys, then ReadKey fills the
 * members that are present. Write emits the same keys that Read accepts.
 */
#include "game/core/audio/AudioPlayer.h"

#include <initializer_list>
#include <string>

namespace {

// Sound groups are small records in the scene file: every key must be one of theirs.
void CheckKeys(const eng::Json& j, std::initializer_list<const char*> keys, const char* record) {
    // Each Read here calls this first, so a misspelt key stops the load with the record unchanged
    // instead of being silently ignored.
    if (!j.is_object()) eng::ThrowSetting(std::string("a ") + record + " record (an object)", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) throw eng::SettingError(std::string("unknown ") + record + " key \"" + it.key() + "\"");
    }
}

// An absent key leaves the member as it was, so a scene may name only part of a record.
template <class M>
void ReadKey(const eng::Json& j, const char* key, M& m, eng::LoadContext& ctx) {
    if (j.contains(key)) eng::Serde<M>::Read(j[key], m, ctx);
}

// Does nothing when the source reference is empty, so a group without a source stays silent.
void PlayOnce(const eng::Ref<eng::AudioSource>& source, const std::shared_ptr<eng::AudioClip>& clip) {
    if (eng::AudioSource* s = source.Get()) s->PlayOneShot(clip);
}

}  // namespace

void SToolGun::PlayStartShoot() { PlayOnce(_source, _startShoot); }
void SToolGun::PlayImpact() { PlayOnce(_source, _impact); }
// Can be called again while the loop sounds: the playing check keeps it from restarting.
void SToolGun::PlayLoop() {
    eng::AudioSource* s = _loopSource.Get();
    if (s && !s->IsPlaying()) s->Play();
}
void SToolGun::StopLoop() {
    if (eng::AudioSource* s = _loopSource.Get()) s->Stop();
}
void SWeapons::PlaySwitchWeaponSimple() { PlayOnce(_source, _switchWeaponSimple); }
void SProps::PlayCreateProp() { PlayOnce(_source, _createProp); }

void eng::Serde<MusicLoop>::Read(const Json& j, MusicLoop& m, LoadContext& ctx) {
    CheckKeys(j, {"_clips"}, "music loop");
    ReadKey(j, "_clips", m._clips, ctx);
}
eng::Json eng::Serde<MusicLoop>::Write(const MusicLoop& m, SaveContext& ctx) {
    // The position in the playlist is not saved, and it is no legal key either: Read would reject
    // `_currentClipIndex` in a scene file.
    return Json{{"_clips", Serde<decltype(m._clips)>::Write(m._clips, ctx)}};
}
// Plain assignment also takes over the playlist position; both loops then share the clips but
// advance on their own.
void eng::Serde<MusicLoop>::Copy(const MusicLoop& s, MusicLoop& d, CopyContext&) { d = s; }

void eng::Serde<SToolGun>::Read(const Json& j, SToolGun& m, LoadContext& ctx) {
    CheckKeys(j, {"_impact", "_startShoot", "_source", "_loopSource"}, "tool gun sounds");
    ReadKey(j, "_impact", m._impact, ctx);
    ReadKey(j, "_startShoot", m._startShoot, ctx);
    ReadKey(j, "_source", m._source, ctx);
    ReadKey(j, "_loopSource", m._loopSource, ctx);
}
eng::Json eng::Serde<SToolGun>::Write(const SToolGun& m, SaveContext& ctx) {
    using Clip = std::shared_ptr<AudioClip>;
    using Source = Ref<AudioSource>;
    return Json{{"_impact", Serde<Clip>::Write(m._impact, ctx)},
                {"_startShoot", Serde<Clip>::Write(m._startShoot, ctx)},
                {"_source", Serde<Source>::Write(m._source, ctx)},
                {"_loopSource", Serde<Source>::Write(m._loopSource, ctx)}};
}
// Clips are shared by pointer, while source references go through their own Copy, which gets the
// copy context.
void eng::Serde<SToolGun>::Copy(const SToolGun& s, SToolGun& d, CopyContext& ctx) {
    d._impact = s._impact;
    d._startShoot = s._startShoot;
    Serde<Ref<AudioSource>>::Copy(s._source, d._source, ctx);
    Serde<Ref<AudioSource>>::Copy(s._loopSource, d._loopSource, ctx);
}

void eng::Serde<SWeapons>::Read(const Json& j, SWeapons& m, LoadContext& ctx) {
    CheckKeys(j, {"_switchWeaponSimple", "_switchWeaponToolgun", "_source"}, "weapon sounds");
    ReadKey(j, "_switchWeaponSimple", m._switchWeaponSimple, ctx);
    ReadKey(j, "_switchWeaponToolgun", m._switchWeaponToolgun, ctx);
    ReadKey(j, "_source", m._source, ctx);
}
eng::Json eng::Serde<SWeapons>::Write(const SWeapons& m, SaveContext& ctx) {
    using Clip = std::shared_ptr<AudioClip>;
    return Json{{"_switchWeaponSimple", Serde<Clip>::Write(m._switchWeaponSimple, ctx)},
                {"_switchWeaponToolgun", Serde<Clip>::Write(m._switchWeaponToolgun, ctx)},
                {"_source", Serde<Ref<AudioSource>>::Write(m._source, ctx)}};
}
void eng::Serde<SWeapons>::Copy(const SWeapons& s, SWeapons& d, CopyContext& ctx) {
    d._switchWeaponSimple = s._switchWeaponSimple;
    d._switchWeaponToolgun = s._switchWeaponToolgun;
    Serde<Ref<AudioSource>>::Copy(s._source, d._source, ctx);
}

void eng::Serde<SProps>::Read(const Json& j, SProps& m, LoadContext& ctx) {
    CheckKeys(j, {"_createProp", "_source"}, "prop sounds");
    ReadKey(j, "_createProp", m._createProp, ctx);
    ReadKey(j, "_source", m._source, ctx);
}
eng::Json eng::Serde<SProps>::Write(const SProps& m, SaveContext& ctx) {
    return Json{{"_createProp", Serde<std::shared_ptr<AudioClip>>::Write(m._createProp, ctx)},
                {"_source", Serde<Ref<AudioSource>>::Write(m._source, ctx)}};
}
void eng::Serde<SProps>::Copy(const SProps& s, SProps& d, CopyContext& ctx) {
    d._createProp = s._createProp;
    Serde<Ref<AudioSource>>::Copy(s._source, d._source, ctx);
}

void AudioPlayer::Describe(eng::Schema<AudioPlayer>& s) {
    s.Field("_musicSource", &AudioPlayer::_musicSource, "source the playlist plays on")
        .Field("_sfxSource", &AudioPlayer::_sfxSource, "source of PlaySFX one-shots")
        .Field("_musicLoop", &AudioPlayer::_musicLoop, "the playlist: {\"_clips\": [clips]}")
        .Field("ToolGun", &AudioPlayer::ToolGun, "tool and gravity gun sounds")
        .Field("Weapons", &AudioPlayer::Weapons, "weapon switching sounds")
        .Field("Props", &AudioPlayer::Props, "build mode sounds");
}

void AudioPlayer::OnCreate() { instance = this; }

void AudioPlayer::OnFrame() {
    eng::AudioSource* music = _musicSource.Get();
    std::vector<std::shared_ptr<eng::AudioClip>>& clips = _musicLoop._clips;
    if (!music || clips.empty() || music->IsPlaying()) return;
    int& index = _musicLoop._currentClipIndex;
    // The public clip list can change while the index lives on, so an index out of range restarts
    // at the first clip.
    if (index < 0 || index >= static_cast<int>(clips.size())) index = 0;
    music->clip = clips[static_cast<size_t>(index)];
    // A looping source would keep playing, and the list would not move on.
    music->loop = false;
    music->Play();
    // Points to the clip after the one just started: with 3 clips it runs 0, 1, 2, 0; with one
    // clip it stays 0 and that clip repeats.
    index = (index + 1) % static_cast<int>(clips.size());
}

void AudioPlayer::PlaySFX(const std::shared_ptr<eng::AudioClip>& clip) { PlayOnce(_sfxSource, clip); }
