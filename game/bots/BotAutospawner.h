#pragma once
// Keeps the world populated: the two followers at once (and again the moment one dies), a first
// group of humanoid bots 3 s after enabling, one more every 5 s while the live count is below the
// minimum and the world is not frozen, and a shock bot every 15 s while at most 4 are counted.
// A template list left empty skips its group, so a scene without followers or shock bots works.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class BotAutospawner : public eng::Component {
    ENG_COMPONENT(BotAutospawner, eng::Component)
public:
    static void Describe(eng::Schema<BotAutospawner>& s);

    // The current followers' objects, kept across disables and spawner copies.
    static inline eng::Ref<eng::GameObject> SpiderBot;
    static inline eng::Ref<eng::GameObject> PlagueBot;
    static void ResetStatics() {
        SpiderBot = nullptr;
        PlagueBot = nullptr;
    }

    void SpawnSpider();
    void SpawnPlague();
    void SpawnBot();
    void SpawnShock();
    // The shock bots' removal notification: they raise it when they explode or are retired.
    void DecreaseShockBot();

    int ShockBotsCount() const { return _shockBotsCount; }

    // Settings
    int _minimumBots = 5;
    std::vector<eng::Ref<eng::GameObject>> SpawnPrefab;  // humanoid bot templates
    std::vector<eng::Ref<eng::GameObject>> ShockPrefab;
    eng::Ref<eng::GameObject> SpiderBotPrefab;
    eng::Ref<eng::GameObject> PlagueBotPrefab;
    std::vector<eng::Ref<eng::Transform>> _spawnPoints;
    std::vector<eng::Ref<eng::Transform>> _shockSpawnPoints;
    eng::Ref<eng::Transform> _spiderBotSpawnPoint;
    eng::Ref<eng::Transform> _plagueBotSpawnPoint;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Routine SpawnProcess();
    eng::Routine ShocksSpawner();
    int LiveBots() const;
    // Makes a follower, wires its death to `respawn` and unhooks the previous one.
    void SpawnFollower(eng::Ref<eng::GameObject>& current, eng::GameObject* prefab, eng::Transform* point,
                       void (BotAutospawner::*respawn)());

    // State
    int _shockBotsCount = 0;
    eng::RoutineHandle _spawnProcess;
    eng::RoutineHandle _shocksSpawner;
};
