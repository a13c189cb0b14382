#pragma once
// The body states of CustomCharacterAnimation, one object per type in its state machine.
#include "engine/animation/AnimState.h"
#include "engine/core/Event.h"
#include "engine/fsm/StateMachine.h"

class CustomCharacterAnimation;

// Shared by the two locomotion states: the owner and the step sounds of the dominant clip.
class CharacterAnimationState : public eng::fsm::IState {
public:
    explicit CharacterAnimationState(CustomCharacterAnimation& owner) : _owner(&owner) {}

protected:
    CustomCharacterAnimation& Owner() const { return *_owner; }
    // Plays on layer 0 with the 0.3 s fixed-speed fade every state uses.
    void PlayOnLayer0(eng::AnimState* state) const;
    void SetGrounded(bool grounded) const;
    void FollowMoveMode(bool follow) const;
    CustomCharacterAnimation* _owner;
};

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

class OnGroundDirectional : public StepState {
public:
    explicit OnGroundDirectional(CustomCharacterAnimation& owner);
    void Enter() override;
    void Run() override;
    void Exit() override;
    eng::LinearBlendState* Mixer() const { return _mixer; }

    bool isInited = false;

private:
    eng::LinearBlendState* _mixer = nullptr;
    eng::BlendParameterTween<eng::LinearBlendState> _tween;
};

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

class GetUp : public CharacterAnimationState {
public:
    using CharacterAnimationState::CharacterAnimationState;
    void Enter() override;

    bool IsOnSupine = false;
};

class OnGroundStrafe : public StepState {
public:
    explicit OnGroundStrafe(CustomCharacterAnimation& owner);
    void Enter() override;
    void Run() override;
    void Exit() override;

    bool isInited = false;

private:
    eng::Blend2DState* _mixer = nullptr;
    eng::BlendParameterTween<eng::Blend2DState> _tween;
};

class Death : public CharacterAnimationState {
public:
    using CharacterAnimationState::CharacterAnimationState;
    void Enter() override;
};

// The hover idle while walking is replaced; it never switches to Airborne.
class ContinuesIdle : public CharacterAnimationState {
public:
    explicit ContinuesIdle(CustomCharacterAnimation& owner);
    void Enter() override;
    void Exit() override;

private:
    eng::LinearBlendState* _mixer = nullptr;
};

// The body posed by an outside action (the turret) through its four hooks.
class InteractExternal : public CharacterAnimationState {
public:
    using CharacterAnimationState::CharacterAnimationState;
    void Enter() override;
    void Run() override;
    void Exit() override;

    eng::Event<> OnEnter;
    eng::Event<> OnRun;
    eng::Event<> OnPhysicsRun;
    eng::Event<> OnExit;
};
