/*
 * The grounded state for strafing, blended along right and forward.
 */
#pragma once
#include "game/player/StepState.h"

class OnGroundStrafe : public StepState {
public:
    explicit OnGroundStrafe(CustomCharacterAnimation& owner);
    void Enter() override;
    void Run() override;
    void Exit() override;

    /* False after Enter handed over, so Exit skips its undo. */
    bool isInited = false;

private:
    eng::Blend2DState* _mixer = nullptr;
    eng::BlendParameterTween<eng::Blend2DState> _tween;
};
