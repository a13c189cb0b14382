/*
 * Switches the shared Character instance between climbing and running; without an instance both
 * handlers do nothing.
 */
#include "game/player/ClimbTrigger.h"

#include "game/player/Character.h"

void ClimbTrigger::OnTriggerEnterHandler() {
    Character* c = Character::Instance.Get();
    if (!c) return;
    // Set before the state change, so the climb state finds its target from the start.
    c->SetClimbTarget(this);
    c->StateMachine.SetState<Character::ClimbState>();
}

void ClimbTrigger::OnTriggerExitHandler() {
    if (Character* c = Character::Instance.Get()) c->StateMachine.SetState<Character::RunState>();
}
