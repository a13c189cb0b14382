/*
 * The grounded state for moving without strafing, blended along one axis.
 */
#pragma once
#include "game/player/StepState.h"

class OnGroundDirectional : public StepState {
public:
    explicit OnGroundDirectional(CustomCharacterAnimation& owner);
    void Enter() override;
    void Run() override;
    void Exit() override;
    eng::LinearBlendState* Mixer() const { return _mixer; }

    /* True only while Enter's own setup is in force; Exit undoes nothing when it is false. */
    bool isInited = false;

private:
    eng::LinearBlendState* _mixer = nullptr;
    eng::BlendParameterTween<eng::LinearBlendState> _tween;
};
