/*
 * While enabled, this listens to a character trigger; an entry turns the collider off and starts a
 * routine that turns it on again. The routine's handle is kept so that a newer start can replace
 * it.
 */
#include "game/core/world/TriggerCooldown.h"

#include "engine/physics/Collider.h"

namespace {
constexpr eng::WaitSeconds kOneSecond{1.0f};
}

void TriggerCooldown::Describe(eng::Schema<TriggerCooldown>& s) {
    s.Field("_trigger", &TriggerCooldown::_trigger, "the trigger whose entries start the cooldown")
        .Field("_collider", &TriggerCooldown::_collider, "the collider switched off meanwhile")
        .Field("delay", &TriggerCooldown::delay, "seconds of game time; negative: one second")
        .Op("StartCooldown", &TriggerCooldown::StartCooldown);
}

void TriggerCooldown::OnEnable() {
    // Keeps the trigger subscribed to, so OnDisable removes the handler from the same one even if
    // _trigger was changed meanwhile.
    _listened = _trigger;
    if (AbstractCharacterTrigger* t = _listened.Get()) t->OnTriggerEntered.Add(this, &TriggerCooldown::StartCooldown);
}

void TriggerCooldown::OnDisable() {
    if (AbstractCharacterTrigger* t = _listened.Get()) t->OnTriggerEntered.Remove(this, &TriggerCooldown::StartCooldown);
    _listened.Reset(nullptr);
}

void TriggerCooldown::StartCooldown() {
    if (eng::Collider* c = _collider.Get()) c->SetEnabled(false);
    // A new start restarts the wait: an older one must not reopen the collider early.
    if (_reopen) StopRoutine(_reopen);
    // With a delay of 3, starts at 0 s and 2 s reopen the collider once, at 5 s.
    _reopen = StartRoutine(Reopen());
}

eng::Routine TriggerCooldown::Reopen() {
    // Zero takes this branch; negative values, the default -1 among them, use the constant.
    if (delay >= 0) co_await eng::WaitSeconds{delay};
    else co_await kOneSecond;
    if (eng::Collider* c = _collider.Get()) c->SetEnabled(true);
}
