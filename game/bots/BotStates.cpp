/*
 * Runs an endless routine that waits, draws a random state, raises it to listeners and draws the
 * next wait. Stop ends the routine and holds a given state, Restart begins it again from Idle, and
 * SetState changes the state while the routine keeps its own pace.
 */
#include "game/bots/BotStates.h"

#include "engine/core/Random.h"

void BotStates::Describe(eng::Schema<BotStates>& s) {
    s.Field("_activity", &BotStates::_activity, "0 to 1: higher means shorter decision periods")
        .Field("_decisionTime", &BotStates::_decisionTime, "wait before the first decision, seconds")
        .Op("Restart", &BotStates::Restart);
}

void BotStates::OnStart() { _changeStateCoroutine = StartRoutine(ChangeState()); }

float BotStates::MinPeriod(States state) {
    switch (state) {
        case States::Walk: return 20;
        case States::Idle:
        case States::LookAtPlayer: return 10;
        default: return 4;
    }
}

eng::Routine BotStates::ChangeState() {
    for (;;) {
        co_await eng::WaitSeconds{_decisionTime};
        CurrentState = static_cast<States>(eng::Random::Range(0, 5));
        OnDecisionChanged.Raise(CurrentState);
        const float m = MinPeriod(CurrentState);
        // With an activity of 0.5 a walk lasts 20 to 27.5 s; at 1 it lasts exactly its minimum.
        _decisionTime = eng::Random::Range(m, m + 15 * (1 - _activity));
    }
}

void BotStates::Stop(States endState) {
    StopRoutine(_changeStateCoroutine);
    _changeStateCoroutine = {};
    CurrentState = endState;
    OnDecisionChanged.Raise(endState);
}

void BotStates::Restart() {
    StopRoutine(_changeStateCoroutine);
    // The new routine first waits out the last period drawn, so Idle holds for that long.
    _changeStateCoroutine = StartRoutine(ChangeState());
    CurrentState = States::Idle;
    OnDecisionChanged.Raise(States::Idle);
}

void BotStates::SetState(States state) {
    CurrentState = state;
    OnDecisionChanged.Raise(state);
}
