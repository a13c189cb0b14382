/*
 * Keeps a trigger volume off until its charge has been placed, then lets a suitable collider
 * entering it start the explosive's countdown. OnEnable arms at once if the charge is already
 * placed, and otherwise subscribes to OnPlaced. The _waiting flag records that subscription, so it
 * is added once and removed by whichever comes first, the placement or OnDisable.
 */
#include "game/core/damage/MineTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/damage/Explosible.h"
#include "game/core/damage/Placeable.h"

void MineTrigger::Describe(eng::Schema<MineTrigger>& s) {
    s.Field("_placeable", &MineTrigger::_placeable, "the charge that must stick first")
        .Field("_explosible", &MineTrigger::_explosible, "the explosive it sets off")
        .Field("_colliderTrigger", &MineTrigger::_colliderTrigger, "the trigger volume, enabled once placed")
        .Field("_layerMask", &MineTrigger::_layerMask, "the only layers that can set it off");
}

void MineTrigger::OnEnable() {
    Placeable* p = _placeable.Get();
    if (p && p->IsPlaced) {
        Arm();
        return;
    }
    if (eng::Collider* c = _colliderTrigger.Get()) c->SetEnabled(false);
    if (p && !_waiting) {
        p->OnPlaced.Add(this, &MineTrigger::ArmOnPlaced);
        _waiting = true;
    }
}

void MineTrigger::OnDisable() {
    if (eng::Collider* c = _colliderTrigger.Get()) c->SetEnabled(false);
    // A pooled mine taken again must not arm twice on one placement.
    if (Placeable* p = _placeable.Get(); p && _waiting) p->OnPlaced.Remove(this, &MineTrigger::ArmOnPlaced);
    _waiting = false;
}

void MineTrigger::Arm() {
    if (eng::Collider* c = _colliderTrigger.Get()) c->SetEnabled(true);
}

void MineTrigger::ArmOnPlaced() {
    // One placement arms once, so the subscription ends here.
    if (Placeable* p = _placeable.Get()) p->OnPlaced.Remove(this, &MineTrigger::ArmOnPlaced);
    _waiting = false;
    Arm();
}

void MineTrigger::OnTriggerEnter(eng::Collider& other) {
    // Its own solid collider can touch trigger volumes too: only an armed mine listens.
    if (Placeable* p = _placeable.Get(); p && !p->IsPlaced) return;
    // The mask holds one bit per layer: layer 8 tests bit 256, so a mask of 256 lets it through
    // and 255 does not.
    if (!(_layerMask & (1 << other.gameObject().Layer()))) return;
    eng::Log::Info("Mine try trigger by " + other.gameObject().Name());
    // Another trigger volume does not set the mine off, though its entry has been logged by now.
    if (other.IsTrigger()) return;
    if (Explosible* e = _explosible.Get()) e->ExplodeWithDelay();
}
