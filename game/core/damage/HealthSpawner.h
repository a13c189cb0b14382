#pragma once
// Keeps one damageable thing alive at a time (a target dummy, a crate to smash): a copy of the
// template at a random spawn point after a delay, and a new one a while after each death. The
// dead copy is left to its own components (DespawnOnDeath) to remove.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/damage/Health.h"

class HealthSpawner : public eng::Component {
    ENG_COMPONENT(HealthSpawner, eng::Component)
public:
    static void Describe(eng::Schema<HealthSpawner>& s);

    // Settings
    float _spawnDelay = 0;
    float _respawnDelay = 0;
    eng::Ref<eng::GameObject> _prefab;  // a template whose root carries a Health
    std::vector<eng::Ref<eng::Transform>> _spawnPoints;

    void Spawn();

protected:
    void OnEnable() override;

private:
    eng::Routine SpawnAfter(float seconds);

    eng::Ref<Health> _botHealth;  // the last copy's, for the inspector only
};
