#pragma once
// A simpler keeper than the autospawner: counts every bot body that appears and every bot that
// dies, and refills toward a fixed population from its templates, one object a second, when a
// death leaves it short. Bots removed without dying are never subtracted, so it then refills less.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class PopulationController : public eng::Component {
    ENG_COMPONENT(PopulationController, eng::Component)
public:
    static void Describe(eng::Schema<PopulationController>& s);

    void BotSpawned();
    void BotDestroyed();
    int PopulationCounter() const { return _populationCounter; }

    // Settings
    std::vector<eng::Ref<eng::Transform>> _spawnPoints;
    std::vector<eng::Ref<eng::GameObject>> _spawnable;  // placeable templates
    int _targetPopulation = 5;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    eng::Routine SpawnBotProcess();

    // State
    int _populationCounter = 0;
    eng::WaitSeconds _spawnInterval{1};
};
