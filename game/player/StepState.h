#pragma once
#include "engine/animation/AnimState.h"
#include "game/player/CharacterAnimationState.h"

// Plays the step feedback for a child's "Step" event when that child dominates the blend.
class StepState : public CharacterAnimationState {
public:
    using CharacterAnimationState::CharacterAnimationState;

protected:
    void HookSteps(eng::BlendState* mixer);
    void OnStep(eng::SingleClipState* child);
    eng::BlendState* _stepMixer = nullptr;
    float _weightFloor = 0.1f;
    bool _largestOverAll = false;  // strafing takes the largest weight over every child
    bool _stepsFollowed = false;
};
