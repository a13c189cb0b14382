#pragma once
// The shot sound of the weapon on the same object; overlapping shots overlap their sounds.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/arsenal/AbstractWeapon.h"

class WeaponAudio : public eng::Component {
    ENG_COMPONENT(WeaponAudio, eng::Component)
public:
    static void Describe(eng::Schema<WeaponAudio>& s);

    // Settings
    std::shared_ptr<eng::AudioClip> _shootClip;
    eng::Ref<eng::AudioSource> _source;

    // State
    eng::Ref<AbstractWeapon> _weapon;

    void PlayShootSFX(eng::Vector3, eng::Quaternion);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};
