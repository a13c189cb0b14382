#pragma once
// A rifle: the press fires exactly along the aim, each held physics step fires with spread, both
// through a shot gate of `_shotDelay` seconds of game time.
#include "game/arsenal/AbstractHitscan.h"

class HitscanWeapon : public AbstractHitscan {
    ENG_COMPONENT(HitscanWeapon, AbstractHitscan)
public:
    static void Describe(eng::Schema<HitscanWeapon>& s);

    // Settings
    float _spread = 2.0f;  // degrees
    float _shotDelay = 0.1f;

    // State
    float _shotTime = 0;  // game time after which the next shot may go

    void HitStart() override;
    void HitHold() override;
};
