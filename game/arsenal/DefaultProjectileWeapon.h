#pragma once
// A rocket or grenade launcher: press and hold both fire with spread through the shot gate.
#include "game/arsenal/AbstractDirectionalProjectileWeapon.h"

class DefaultProjectileWeapon : public AbstractDirectionalProjectileWeapon {
    ENG_COMPONENT(DefaultProjectileWeapon, AbstractDirectionalProjectileWeapon)
public:
    static void Describe(eng::Schema<DefaultProjectileWeapon>& s);

    // Settings
    float _spread = 1.0f;
    float _shotDelay = 1.0f;

    // State
    float _shotTime = 0;

    void HitStart() override;
    void HitHold() override;
};
