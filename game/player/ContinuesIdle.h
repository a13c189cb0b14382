#pragma once
#include "game/player/CharacterAnimationState.h"

// The hover idle while walking is replaced; it never switches to Airborne.
class ContinuesIdle : public CharacterAnimationState {
public:
    explicit ContinuesIdle(CustomCharacterAnimation& owner);
    void Enter() override;
    void Exit() override;

private:
    eng::LinearBlendState* _mixer = nullptr;
};
