/*
 * Body state for a character off the ground, whose two flags keep a freeze or kill from repeating.
 */
#pragma once
#include "game/player/CharacterAnimationState.h"

class Airborne : public CharacterAnimationState {
public:
    using CharacterAnimationState::CharacterAnimationState;
    void Enter() override;
    void Run() override;

    bool isFall = false;
    bool isDead = false;

private:
    eng::Blend2DState* _mixer = nullptr;
};
