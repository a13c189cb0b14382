/*
 * Body state that acts once, on entry, by killing the puppet.
 */
#pragma once
#include "game/player/CharacterAnimationState.h"

class Death : public CharacterAnimationState {
public:
    using CharacterAnimationState::CharacterAnimationState;
    void Enter() override;
};
