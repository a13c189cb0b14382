#include "game/core/world/TriggerCooldown.h"

#include "game/core/TimersHelper.h"

void TriggerCooldown::Describe(eng::Schema<TriggerCooldown>& s) {
    s.Field("_trigger", &TriggerCooldown::_trigger, "whose entries start the cooldown")
        .Field("_collider", &TriggerCooldown::_collider, "the collider switched off meanwhile")
        .Field("delay", &TriggerCooldown::delay, "seconds off; negative means 1 s")
        .Op("StartCooldown", &TriggerCooldown::StartCooldown);
}

void TriggerCooldown::OnEnable() {
    if (AbstractCharacterTrigger* t = _trigger.Get()) t->OnTriggerEntered.Add(this, &TriggerCooldown::StartCooldown);
}

void TriggerCooldown::OnDisable() {
    if (AbstractCharacterTrigger* t = _trigger.Get()) t->OnTriggerEntered.Remove(this, &TriggerCooldown::StartCooldown);
}

void TriggerCooldown::StartCooldown() {
    if (eng::Collider* c = _collider.Get()) c->SetEnabled(false);
    // A second start restarts the wait rather than racing an older one to reopen the collider.
    if (_routine) StopRoutine(_routine);
    _routine = StartRoutine(Cooldown());
}

eng::Routine TriggerCooldown::Cooldown() {
    if (delay >= 0) co_await eng::WaitSeconds{delay};
    else co_await TimersHelper::Wait1;
    if (eng::Collider* c = _collider.Get()) c->SetEnabled(true);
}
