#pragma once
// The fall behaviour's one state: the writhe blend while the body tumbles.
#include "engine/animation/AnimState.h"
#include "engine/fsm/StateMachine.h"

class CustomFallBehaviour;

class Fall : public eng::fsm::IState {
public:
    explicit Fall(CustomFallBehaviour& owner) : _owner(&owner) {}
    void Enter() override;
    void Run() override;
    // The blend state, made once (with room for its end handler) and reused by every fall.
    void Prepare();

private:
    CustomFallBehaviour* _owner;
    eng::LinearBlendState* _mixer = nullptr;
};
