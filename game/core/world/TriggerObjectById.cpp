/*
 * Matches the tag of an entering collider against the keys, raises _onTriggered for a match and
 * then, if a cooldown is set, runs a routine that switches the collider off and on again.
 */
#include "game/core/world/TriggerObjectById.h"

#include "engine/core/GameObject.h"
#include "game/core/world/TriggerId.h"

void TriggerObjectById::Describe(eng::Schema<TriggerObjectById>& s) {
    s.Field("_keys", &TriggerObjectById::_keys, "accepted ids")
        .Field("_triggerCooldown", &TriggerObjectById::_triggerCooldown, "seconds the trigger is off after a report; 0: none")
        .Field("_trigger", &TriggerObjectById::_trigger, "the collider switched off during the cooldown");
}

void TriggerObjectById::OnTriggerEnter(eng::Collider& other) {
    TriggerId* tag = other.GetComponentInParent<TriggerId>();
    if (!tag) return;
    for (const std::string& key : _keys) {
        if (key != tag->Id) continue;
        // Passes the tag's object, which may be a parent of the collider that entered.
        _onTriggered.Raise(&tag->gameObject());
        if (_triggerCooldown > 0) StartRoutine(Cooldown());
        // Ends at the first match, so an id listed twice in _keys still reports once.
        return;
    }
}

eng::Routine TriggerObjectById::Cooldown() {
    eng::Collider* c = _trigger.Get();
    if (c) c->SetEnabled(false);
    co_await eng::WaitSeconds{_triggerCooldown};
    // Looked up afresh, as c may no longer be valid after the wait.
    if (eng::Collider* again = _trigger.Get()) again->SetEnabled(true);
}
