/*
 * Body state for rising after a fall; IsOnSupine must be set before entry.
 */
#pragma once
#include "game/player/CharacterAnimationState.h"

class GetUp : public CharacterAnimationState {
public:
    using CharacterAnimationState::CharacterAnimationState;
    void Enter() override;

    bool IsOnSupine = false;
};
