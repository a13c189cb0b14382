#include "game/core/damage/DespawnOnDeath.h"

#include "engine/pool/ObjectPool.h"

void DespawnOnDeath::Describe(eng::Schema<DespawnOnDeath>& s) {
    s.Field("_health", &DespawnOnDeath::_health, "the health whose death returns this object")
        .Field("_delay", &DespawnOnDeath::_delay, "seconds from the death to the return")
        .Op("Despawn", &DespawnOnDeath::Despawn);
}

void DespawnOnDeath::OnCreate() {
    if (Health* h = _health.Get()) h->OnDeath.Add(this, &DespawnOnDeath::Despawn);
}

void DespawnOnDeath::OnDestroy() {
    if (Health* h = _health.Get()) h->OnDeath.Remove(this, &DespawnOnDeath::Despawn);
}

// An object the pool never handed out is destroyed by the return, after the same delay.
void DespawnOnDeath::Despawn() { eng::ObjectPool::Return(&gameObject(), _delay); }
