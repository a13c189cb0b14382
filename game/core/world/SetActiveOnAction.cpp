/*
 * The subscription lasts from creation to destruction, not from enable to disable, so switching
 * the object off does not drop it. Creation subscribes first and then applies the default state.
 */
#include "game/core/world/SetActiveOnAction.h"

#include "game/core/IAction.h"

void SetActiveOnAction::Describe(eng::Schema<SetActiveOnAction>& s) {
    s.Field("Action", &SetActiveOnAction::Action, "the IAction followed")
        .Field("_defaultActive", &SetActiveOnAction::_defaultActive, "the object's state at creation")
        .Field("_actionActive", &SetActiveOnAction::_actionActive, "the object's state once the action fired")
        .Op("SetEnable", &SetActiveOnAction::SetEnable);
}

void SetActiveOnAction::OnCreate() {
    if (IAction* a = dynamic_cast<IAction*>(Action.Get())) {
        a->GetOnInvoke().Add(this, &SetActiveOnAction::SetEnable);
        // Remembers the component actually subscribed to, so OnDestroy unsubscribes from that one
        // even if Action is reassigned later.
        _listened = Action;
    }
    gameObject().SetActive(_defaultActive);
}

void SetActiveOnAction::OnDestroy() {
    if (IAction* a = dynamic_cast<IAction*>(_listened.Get())) a->GetOnInvoke().Remove(this, &SetActiveOnAction::SetEnable);
}

void SetActiveOnAction::SetEnable() { gameObject().SetActive(_actionActive); }
