#include "game/core/world/TriggerObjectById.h"

#include <algorithm>

#include "game/core/world/TriggerId.h"

void TriggerObjectById::Describe(eng::Schema<TriggerObjectById>& s) {
    s.Field("_keys", &TriggerObjectById::_keys, "the accepted ids")
        .Field("_triggerCooldown", &TriggerObjectById::_triggerCooldown, "seconds the trigger stays closed after a report; 0 for none")
        .Field("_trigger", &TriggerObjectById::_trigger, "the collider closed during the cooldown");
}

void TriggerObjectById::OnTriggerEnter(eng::Collider& other) {
    TriggerId* tag = other.GetComponentInParent<TriggerId>();
    if (!tag || std::find(_keys.begin(), _keys.end(), tag->Id) == _keys.end()) return;
    _onTriggered.Raise(&tag->gameObject());
    if (_triggerCooldown > 0) StartRoutine(Cooldown());
}

eng::Routine TriggerObjectById::Cooldown() {
    if (eng::Collider* c = _trigger.Get()) c->SetEnabled(false);
    co_await eng::WaitSeconds{_triggerCooldown};
    if (eng::Collider* c = _trigger.Get()) c->SetEnabled(true);
}
