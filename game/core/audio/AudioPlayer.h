#pragma once
// The one sound hub: a music playlist on `_musicSource`, a one-shot effect source and three sound
// groups that the grab guns (ToolGun), the weapon slot (Weapons) and the build mode (Props) play
// through `AudioPlayer::instance`. Each new hub replaces the registered one.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

struct MusicLoop {
    std::vector<std::shared_ptr<eng::AudioClip>> _clips;
    int _currentClipIndex = 0;
};

struct SToolGun {
    std::shared_ptr<eng::AudioClip> _impact;
    std::shared_ptr<eng::AudioClip> _startShoot;
    eng::Ref<eng::AudioSource> _source;      // one-shots
    eng::Ref<eng::AudioSource> _loopSource;  // the beam's loop, set up looping in the scene

    void PlayStartShoot();
    void PlayImpact();
    void PlayLoop();
    void StopLoop();
};

struct SWeapons {
    std::shared_ptr<eng::AudioClip> _switchWeaponSimple;
    std::shared_ptr<eng::AudioClip> _switchWeaponToolgun;  // read by nothing
    eng::Ref<eng::AudioSource> _source;

    void PlaySwitchWeaponSimple();
};

struct SProps {
    std::shared_ptr<eng::AudioClip> _createProp;
    eng::Ref<eng::AudioSource> _source;

    void PlayCreateProp();
};

template <>
struct eng::Serde<MusicLoop> {
    static void Read(const Json& j, MusicLoop& m, LoadContext& ctx);
    static Json Write(const MusicLoop& m, SaveContext& ctx);
    static void Copy(const MusicLoop& s, MusicLoop& d, CopyContext& ctx);
};
template <>
struct eng::Serde<SToolGun> {
    static void Read(const Json& j, SToolGun& m, LoadContext& ctx);
    static Json Write(const SToolGun& m, SaveContext& ctx);
    static void Copy(const SToolGun& s, SToolGun& d, CopyContext& ctx);
};
template <>
struct eng::Serde<SWeapons> {
    static void Read(const Json& j, SWeapons& m, LoadContext& ctx);
    static Json Write(const SWeapons& m, SaveContext& ctx);
    static void Copy(const SWeapons& s, SWeapons& d, CopyContext& ctx);
};
template <>
struct eng::Serde<SProps> {
    static void Read(const Json& j, SProps& m, LoadContext& ctx);
    static Json Write(const SProps& m, SaveContext& ctx);
    static void Copy(const SProps& s, SProps& d, CopyContext& ctx);
};

class AudioPlayer : public eng::Component {
    ENG_COMPONENT(AudioPlayer, eng::Component)
public:
    static void Describe(eng::Schema<AudioPlayer>& s);

    static inline eng::Ref<AudioPlayer> instance;

    // Settings
    eng::Ref<eng::AudioSource> _musicSource;
    eng::Ref<eng::AudioSource> _sfxSource;
    MusicLoop _musicLoop;
    SToolGun ToolGun;
    SWeapons Weapons;
    SProps Props;

    void PlaySFX(const std::shared_ptr<eng::AudioClip>& clip);

protected:
    void OnCreate() override;
    void OnFrame() override;
};
