#pragma once
// A humanoid bot's random decisions: every few seconds it picks idle, walk, run, look or follow.
// One decision routine per bot at most; Stop holds a state until Restart.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/bots/States.h"

class BotStates : public eng::Component {
    ENG_COMPONENT(BotStates, eng::Component)
public:
    static void Describe(eng::Schema<BotStates>& s);

    States CurrentState = States::Idle;
    eng::Event<States> OnDecisionChanged;

    void Stop(States endState);
    void Restart();
    void SetState(States state);
    bool Deciding() const { return _changeStateCoroutine.Running(); }
    // The shortest wait after `state`; waits reach 15 × (1 − activity) beyond it.
    static float MinPeriod(States state);

protected:
    void OnStart() override;

private:
    eng::Routine ChangeState();

    // Settings
    float _activity = 0.5f;
    float _decisionTime = 1;
    // State
    eng::RoutineHandle _changeStateCoroutine;
};
