/*
 * Drops randomly picked copies at the spawner's own place and then retires the spawner. Activate
 * does the whole job in one call: effect, copies, delayed return to the pool. OnDisable later
 * resets the effect.
 */
#include "game/bots/Spawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "game/bots/AgroToPlayer.h"

void Spawner::Describe(eng::Schema<Spawner>& s) {
    s.Field("_buildingPrefabs", &Spawner::_buildingPrefabs, "templates of what one activation drops")
        .Field("_onSpawnPlayer", &Spawner::_onSpawnPlayer, "played on activation (optional)")
        .Field("_count", &Spawner::_count, "how many objects one activation drops")
        .Op("Activate", &Spawner::Activate);
}

void Spawner::Activate() {
    if (eng::FeedbackPlayer* fx = _onSpawnPlayer.Get()) fx->Play();
    if (!_buildingPrefabs.empty()) {
        const eng::Vector3 at = transform().Position();
        const eng::Quaternion facing = transform().Rotation();
        for (int i = 0; i < _count; ++i) {
            const int pick = eng::Random::Range(0, static_cast<int>(_buildingPrefabs.size()));
            eng::GameObject* prefab = _buildingPrefabs[static_cast<size_t>(pick)].Get();
            // An empty slot uses up its turn, so fewer than _count objects may appear.
            if (!prefab) continue;
            if (eng::GameObject* made = eng::World::Get().Instantiate(prefab, at, facing))
                made->AddComponent<AgroToPlayer>();
        }
    }
    // This stands outside the template check, so a spawner with nothing to drop is retired as
    // well.
    eng::ObjectPool::Return(&gameObject(), 2);
}

void Spawner::OnDisable() {
    if (eng::FeedbackPlayer* fx = _onSpawnPlayer.Get()) fx->Reset();
}
