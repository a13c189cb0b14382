#pragma once
// One of a turret's two guns: an instant-ray gun behind its own shot gate of `_shootDelay`
// seconds of game time. The turret's fire loop calls HitStart for each of its shots.
#include "game/arsenal/AbstractHitscan.h"

class TurretGun : public AbstractHitscan {
    ENG_COMPONENT(TurretGun, AbstractHitscan)
public:
    static void Describe(eng::Schema<TurretGun>& s);

    // Settings
    float _spread = 0.5f;  // degrees
    float _shootDelay = 0.1f;

    // State
    float _shotTime = 0;  // game time after which the next shot may go

    void HitStart() override;
};
