/*
 * Plays a one-shot clip when the weapon raises OnShoot. OnCreate looks the weapon up once, and the
 * subscription follows the enabled state, so a disabled component stays silent and re-enabling
 * does not subscribe twice.
 */
#include "game/arsenal/WeaponAudio.h"

void WeaponAudio::Describe(eng::Schema<WeaponAudio>& s) {
    s.Field("_shootClip", &WeaponAudio::_shootClip, "sound of one shot")
        .Field("_source", &WeaponAudio::_source, "where it plays");
}

void WeaponAudio::OnCreate() { _weapon = GetComponent<AbstractWeapon>(); }

void WeaponAudio::OnEnable() {
    if (AbstractWeapon* w = _weapon.Get()) w->OnShoot.Add(this, &WeaponAudio::PlayShootSFX);
}

void WeaponAudio::OnDisable() {
    if (AbstractWeapon* w = _weapon.Get()) w->OnShoot.Remove(this, &WeaponAudio::PlayShootSFX);
}

void WeaponAudio::PlayShootSFX(eng::Vector3, eng::Quaternion) {
    if (eng::AudioSource* s = _source.Get()) s->PlayOneShot(_shootClip);
}
