/*
 * Hooks Spawn to the zone's opening for as long as this component lives. PlayZone::Open raises
 * OnOpen only when the zone was closed, so a repeated Open without a Close adds no copy, while
 * calling Spawn directly adds one each time. Copies are not tracked here; removing them is up to
 * other code.
 */
#include "game/core/world/InstantiateOnOpenZone.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

void InstantiateOnOpenZone::Describe(eng::Schema<InstantiateOnOpenZone>& s) {
    s.Field("_zone", &InstantiateOnOpenZone::_zone, "the zone whose opening spawns a copy")
        .Field("_target", &InstantiateOnOpenZone::_target, "the object copied")
        .Field("_activateAfterSpawn", &InstantiateOnOpenZone::_activateAfterSpawn, "activate the copy (for an inactive original)")
        .Op("Spawn", &InstantiateOnOpenZone::Spawn);
}

void InstantiateOnOpenZone::OnCreate() {
    if (PlayZone* zone = _zone.Get()) zone->OnOpen.Add(this, &InstantiateOnOpenZone::Spawn);
}

void InstantiateOnOpenZone::OnDestroy() {
    if (PlayZone* zone = _zone.Get()) zone->OnOpen.Remove(this, &InstantiateOnOpenZone::Spawn);
}

void InstantiateOnOpenZone::Spawn() {
    // Checked at each spawn because the original can be destroyed between two openings.
    eng::Transform* t = _target.Get();
    if (!t) {
        eng::Log::Error("{}: nothing to copy, the target is gone or was never set", gameObject().Name());
        return;
    }
    eng::GameObject* copy = eng::World::Get().Instantiate(&t->gameObject(), t->Position(), t->Rotation(), t->Parent());
    if (copy && _activateAfterSpawn) copy->SetActive(true);
}
