#pragma once
// Fires the selected syringe kind at bots: a held trigger shoots once per `_shotDelay`, each shot
// costs the selected dose and flies a pooled dart along the aim at 75 m/s. Without enough stock
// it does not fire. The stock panel shows while the gun is held.
#include "game/arsenal/AbstractHitscan.h"
#include "game/arsenal/SyringeProjectile.h"

class SyringeGun : public AbstractHitscan {
    ENG_COMPONENT(SyringeGun, AbstractHitscan)
public:
    static void Describe(eng::Schema<SyringeGun>& s);
    static constexpr float kDartSpeed = 75.0f;

    // Settings
    float _shotDelay = 0.5f;
    eng::Ref<SyringeProjectile> _projectile;  // template
    eng::Ref<eng::GameObject> _syringeShowed;
    // State
    float _shotTime = 0;

    void HitStart() override;
    void HitHold() override;
    void ShowSyringe();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void TryShoot();
    void ShootSyringe();
};
