#pragma once
// A shotgun: every shot through the gate is a blast of `_fragments` spread rays.
#include "game/arsenal/AbstractHitscan.h"

class HitscanShotgun : public AbstractHitscan {
    ENG_COMPONENT(HitscanShotgun, AbstractHitscan)
public:
    static void Describe(eng::Schema<HitscanShotgun>& s);

    // Settings
    float _shotDelay = 0.8f;
    float _spread = 0.2f;  // degrees
    int _fragments = 5;

    // State
    float _shotTime = 0;

    void HitStart() override;
    void HitHold() override;
};
