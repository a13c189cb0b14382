#pragma once
#include "engine/core/Event.h"
#include "game/player/CharacterAnimationState.h"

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
