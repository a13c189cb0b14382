/*
 * Entry starts a countdown routine, leaving stops it, and a finished countdown uses the target.
 * The handle in _delayCoroutine ties these together, and Counting reads it.
 */
#include "game/core/world/TriggerInteractionDelayed.h"

void TriggerInteractionDelayed::Describe(eng::Schema<TriggerInteractionDelayed>& s) {
    s.Field("_targetInteractable", &TriggerInteractionDelayed::_targetInteractable, "the IInteractable used")
        .Field("_delay", &TriggerInteractionDelayed::_delay, "seconds the player stays inside before it is used")
        .Op("StartDelay", &TriggerInteractionDelayed::StartDelay);
}

IInteractable* TriggerInteractionDelayed::TargetInteractable() const {
    return dynamic_cast<IInteractable*>(_targetInteractable.Get());
}

void TriggerInteractionDelayed::StartDelay() {
    // A second start replaces the running wait, so the full delay counts again and
    // OnInteractionStart is raised again.
    if (_delayCoroutine) StopRoutine(_delayCoroutine);
    _delayCoroutine = StartRoutine(Countdown());
}

void TriggerInteractionDelayed::OnTriggerExitHandler() {
    if (_delayCoroutine) StopRoutine(_delayCoroutine);
    _delayCoroutine = {};
}

eng::Routine TriggerInteractionDelayed::Countdown() {
    OnInteractionStart.Raise(_delay);
    // Read at each start, so a delay changed in play counts from the next visit.
    co_await eng::WaitSeconds{_delay};
    // Cleared before Interact, so a StartDelay called from there finds no handle and does not stop
    // the routine it is running in.
    _delayCoroutine = {};
    if (IInteractable* target = TargetInteractable()) target->Interact();
}
