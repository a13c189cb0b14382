/*
 * Creates bots from templates at spawn points. OnEnable shows or makes the two followers and
 * starts SpawnProcess, which starts ShocksSpawner, makes the first group and then tops up the
 * humanoids. A follower's death event calls its spawn method again, which replaces the static
 * reference and moves the hook to the new body. Shock bots are counted by hand: SpawnShock adds
 * one and the class-wide OnDeleted event takes one off.
 */
#include "game/bots/BotAutospawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotLimiter.h"
#include "game/bots/ShockBotBase.h"
#include "game/building/BuildingBotsLimit.h"
#include "game/building/BuildingController.h"
#include "game/core/GlobalFreezer.h"

namespace {

const eng::WaitSeconds kFirstGroupWait{3};
const eng::WaitSeconds kTopUpWait{5};
const eng::WaitSeconds kShockWait{15};
constexpr int kMostShockBots = 4;  // a tick adds one while at most this many are counted

BotHealth* HealthOf(eng::GameObject* o) {
    if (!o) return nullptr;
    // A template may carry its health on a child instead of its root.
    if (BotHealth* h = o->GetComponent<BotHealth>()) return h;
    return o->GetComponentInChildren<BotHealth>(true);
}

// A uniform pick of a live template and a live point; none when either list holds none.
template <class T>
T* Pick(const std::vector<eng::Ref<T>>& list) {
    if (list.empty()) return nullptr;
    // The integer range leaves out its upper end, so the index stays inside the list. An entry
    // that resolves to null is not drawn again: the caller skips that spawn.
    return list[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(list.size())))].Get();
}

}  // namespace

void BotAutospawner::Describe(eng::Schema<BotAutospawner>& s) {
    s.Field("_minimumBots", &BotAutospawner::_minimumBots, "the humanoid population kept up")
        .Field("SpawnPrefab", &BotAutospawner::SpawnPrefab, "humanoid bot templates")
        .Field("ShockPrefab", &BotAutospawner::ShockPrefab, "shock bot templates; empty: no shock bots")
        .Field("SpiderBotPrefab", &BotAutospawner::SpiderBotPrefab, "the spider follower's template; empty: none")
        .Field("PlagueBotPrefab", &BotAutospawner::PlagueBotPrefab, "the plague follower's template; empty: none")
        .Field("_spawnPoints", &BotAutospawner::_spawnPoints, "where humanoid bots appear")
        .Field("_shockSpawnPoints", &BotAutospawner::_shockSpawnPoints, "where shock bots appear")
        .Field("_spiderBotSpawnPoint", &BotAutospawner::_spiderBotSpawnPoint, "where the spider follower appears")
        .Field("_plagueBotSpawnPoint", &BotAutospawner::_plagueBotSpawnPoint, "where the plague follower appears")
        .Op("SpawnSpider", &BotAutospawner::SpawnSpider)
        .Op("SpawnPlague", &BotAutospawner::SpawnPlague)
        .Op("SpawnBot", &BotAutospawner::SpawnBot)
        .Op("SpawnShock", &BotAutospawner::SpawnShock)
        .Op("DecreaseShockBot", &BotAutospawner::DecreaseShockBot);
}

void BotAutospawner::OnEnable() {
    ShockBotBase::OnDeleted.Add(this, &BotAutospawner::DecreaseShockBot);
    // The references are static, so a follower made before a disable or by another spawner is
    // shown again rather than made twice.
    if (eng::GameObject* spider = SpiderBot.Get()) spider->SetActive(true);
    else SpawnSpider();
    if (eng::GameObject* plague = PlagueBot.Get()) plague->SetActive(true);
    else SpawnPlague();
    _spawnProcess = StartRoutine(SpawnProcess());
}

void BotAutospawner::OnDisable() {
    ShockBotBase::OnDeleted.Remove(this, &BotAutospawner::DecreaseShockBot);
    // SpawnProcess starts the shock routine, so both are stopped here; the next OnEnable begins
    // again from the 3 s wait.
    StopRoutine(_spawnProcess);
    StopRoutine(_shocksSpawner);
    _spawnProcess = {};
    _shocksSpawner = {};
}

// ---- followers ----

void BotAutospawner::SpawnSpider() {
    SpawnFollower(SpiderBot, SpiderBotPrefab.Get(), _spiderBotSpawnPoint.Get(), &BotAutospawner::SpawnSpider);
}

void BotAutospawner::SpawnPlague() {
    SpawnFollower(PlagueBot, PlagueBotPrefab.Get(), _plagueBotSpawnPoint.Get(), &BotAutospawner::SpawnPlague);
}

void BotAutospawner::SpawnFollower(eng::Ref<eng::GameObject>& current, eng::GameObject* prefab, eng::Transform* point,
                                   void (BotAutospawner::*respawn)()) {
    // Returning before anything changes leaves the current follower and its hook in place.
    if (!prefab || !point) return;
    // Unhooked while current still points to the old body; once it is overwritten, the old one can
    // no longer be reached from here.
    if (BotHealth* old = HealthOf(current.Get())) old->OnDeath.Remove(this, respawn);
    eng::GameObject* made = eng::World::Get().Instantiate(prefab, point->Position(), eng::QuatIdentity());
    current = made;
    if (BotHealth* h = HealthOf(made)) h->OnDeath.Add(this, respawn);
}

// ---- humanoid and shock bots ----

int BotAutospawner::LiveBots() const {
    // Without a build hub the limiter's queue is the count of live humanoid bots.
    if (BuildingBotsLimit* limit = BuildingController::BotsLimitS()) return limit->CurrentBotsCount;
    return BotLimiter::Count();
}

eng::Routine BotAutospawner::SpawnProcess() {
    co_await kFirstGroupWait;
    _shocksSpawner = StartRoutine(ShocksSpawner());
    // One short of the minimum: with 5, four appear after 3 s, and the first top-up, 5 s later,
    // adds another if the count is still below 5.
    for (int i = 0; i < _minimumBots - 1; ++i) SpawnBot();
    while (Enabled()) {
        co_await kTopUpWait;
        if (LiveBots() < _minimumBots && !GlobalFreezer::IsFreezed) SpawnBot();
    }
}

eng::Routine BotAutospawner::ShocksSpawner() {
    while (Enabled()) {
        co_await kShockWait;
        // With 4 counted a fifth is still made; with 5 the tick passes without a spawn.
        if (_shockBotsCount <= kMostShockBots) SpawnShock();
    }
}

void BotAutospawner::SpawnBot() {
    eng::Transform* point = Pick(_spawnPoints);
    eng::GameObject* prefab = Pick(SpawnPrefab);
    if (!point || !prefab) return;
    eng::World::Get().Instantiate(prefab, point->Position(), eng::QuatIdentity());
}

void BotAutospawner::SpawnShock() {
    eng::Transform* point = Pick(_shockSpawnPoints);
    eng::GameObject* prefab = Pick(ShockPrefab);
    if (!point || !prefab) return;
    // Counted before Instantiate, so a removal raised while the bot is being made still finds it
    // in the count. The other way round, the clamp at 0 could swallow the removal and leave the
    // count one too high.
    _shockBotsCount += 1;
    eng::World::Get().Instantiate(prefab, point->Position(), eng::QuatIdentity());
}

// OnDeleted belongs to the class, so a shock bot this spawner did not make can report too; the
// clamp keeps the count from going below 0.
void BotAutospawner::DecreaseShockBot() { _shockBotsCount = std::max(0, _shockBotsCount - 1); }
