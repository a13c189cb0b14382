/*
 * Keeps a running head count from two BotHealth events and tops it up after losses. BotDestroyed
 * lowers the count and, if it is now under the target, starts a routine that places one template,
 * waits, and looks at the count again. The routine does not raise the count itself: it relies on
 * BotSpawned for that, so its loop ends once enough spawns have been announced.
 */
#include "game/bots/PopulationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/bots/BotHealth.h"

void PopulationController::Describe(eng::Schema<PopulationController>& s) {
    s.Field("_spawnPoints", &PopulationController::_spawnPoints, "where refills appear")
        .Field("_spawnable", &PopulationController::_spawnable, "templates the refills pick from")
        .Field("_targetPopulation", &PopulationController::_targetPopulation, "the population kept");
}

// Kept for the controller's whole life, and dropped with it so no handler outlives it.
void PopulationController::OnCreate() {
    BotHealth::OnBotSpawned.Add(this, &PopulationController::BotSpawned);
    BotHealth::OnBotDestroyed.Add(this, &PopulationController::BotDestroyed);
}

void PopulationController::OnDestroy() {
    BotHealth::OnBotSpawned.Remove(this, &PopulationController::BotSpawned);
    BotHealth::OnBotDestroyed.Remove(this, &PopulationController::BotDestroyed);
}

void PopulationController::BotSpawned() { _populationCounter += 1; }

void PopulationController::BotDestroyed() {
    _populationCounter -= 1;
    if (_populationCounter < _targetPopulation) StartRoutine(SpawnBotProcess());
}

eng::Routine PopulationController::SpawnBotProcess() {
    while (_populationCounter < _targetPopulation) {
        // A scene without templates or points refills nothing rather than spinning.
        if (_spawnable.empty() || _spawnPoints.empty()) co_return;
        eng::GameObject* prefab = _spawnable[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(_spawnable.size())))].Get();
        eng::Transform* point = _spawnPoints[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(_spawnPoints.size())))].Get();
        // An empty slot places nothing this round. The wait below still runs, so the next pass
        // draws again later instead of looping within one frame.
        if (prefab && point) eng::World::Get().Instantiate(prefab, point->Position(), eng::QuatIdentity());
        co_await _spawnInterval;
    }
}
