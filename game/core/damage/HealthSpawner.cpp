/*
 * Runs a spawn cycle: OnEnable starts a timed routine, the routine calls Spawn, and the death of
 * the copy starts the routine again with the respawn delay. A Spawn that fails hooks no death, so
 * that cycle stops there. Calling Spawn directly does not cancel a pending routine; it adds a copy
 * with a cycle of its own.
 */
#include "game/core/damage/HealthSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

void HealthSpawner::Describe(eng::Schema<HealthSpawner>& s) {
    s.Field("_spawnDelay", &HealthSpawner::_spawnDelay, "seconds from enabling to the first copy")
        .Field("_respawnDelay", &HealthSpawner::_respawnDelay, "seconds from a copy's death to the next")
        .Field("_prefab", &HealthSpawner::_prefab, "the template copied; its root carries a Health")
        .Field("_spawnPoints", &HealthSpawner::_spawnPoints, "where copies appear, one picked at random each time")
        .Op("Spawn", &HealthSpawner::Spawn);
}

void HealthSpawner::OnEnable() { StartRoutine(SpawnAfter(_spawnDelay)); }

eng::Routine HealthSpawner::SpawnAfter(float seconds) {
    co_await eng::WaitSeconds{seconds};
    Spawn();
}

void HealthSpawner::Spawn() {
    eng::GameObject* prefab = _prefab.Get();
    if (!prefab || _spawnPoints.empty()) {
        eng::Log::Error("{}: nothing spawned, {}", gameObject().Name(), prefab ? "no spawn points" : "no template");
        return;
    }
    // Relies on Range leaving out its upper bound: three points must give 0, 1 or 2.
    eng::Transform* point = _spawnPoints[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(_spawnPoints.size())))].Get();
    if (!point) {
        eng::Log::Error("{}: nothing spawned, the spawn point picked is gone", gameObject().Name());
        return;
    }
    eng::GameObject* copy = eng::World::Get().Instantiate(prefab, point->Position(), point->Rotation(), nullptr);
    if (!copy) return;
    copy->SetActive(true);
    Health* h = copy->GetComponent<Health>();
    _botHealth = h;
    if (!h) {
        eng::Log::Error("{}: the copy of {} has no Health, no further copies follow it", gameObject().Name(), prefab->Name());
        return;
    }
    // Once per copy: the handler takes itself off at the death.
    eng::Ref<Health> ref = h;
    // Added under the copy's own Health as the key, which is what Remove takes at the death.
    // Without that removal, a Health that is reset and dies again would start a second respawn.
    h->OnDeath.Add(h, [this, ref] {
        if (Health* dead = ref.Get()) dead->OnDeath.Remove(dead);
        StartRoutine(SpawnAfter(_respawnDelay));
    }, this);
}
