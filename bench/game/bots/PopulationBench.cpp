// The yard with its population kept: the autospawner's group has come and the count is at its
// minimum, so a frame between top-ups pays only the keeper's waiting routines on top of the bots.
// Those frames must allocate nothing; the check at the end sees the yard still held at its count.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "bench/game/GameSceneRig.h"
#include "bench/support/AllocCounter.h"
#include "game/bots/BotAutospawner.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotLimiter.h"
#include "game/building/BuildingBotsLimit.h"
#include "game/building/BuildingController.h"
#include "game/progression/DeployingLootBox.h"

namespace {

void BM_KeptPopulationInGameScene(benchmark::State& state) {
    auto game = bench_game::StartGameScene("bench-population", 3);
    std::vector<BotAutospawner*> spawners;
    game->world().FindObjectsOfType(spawners, true);
    if (spawners.size() != 1) throw std::runtime_error("the game scene has no autospawner");
    spawners[0]->SetEnabled(true);  // the rig keeps it off for the other benches
    // The timed loot drops make a new box now and then: not the population's cost.
    std::vector<DeployingLootBox*> drops;
    game->world().FindObjectsOfType(drops);
    for (DeployingLootBox* d : drops) d->gameObject().SetActive(false);
    for (int i = 0; i < 6 * 60; ++i) game->RunFrame(1.0f / 60.0f);  // past the first group and a top-up
    BuildingBotsLimit* limit = BuildingController::BotsLimitS();
    if (!limit) throw std::runtime_error("the game scene has no bot count");
    const int kept = limit->CurrentBotsCount;
    if (kept < spawners[0]->_minimumBots) throw std::runtime_error("the population never reached its minimum");
    size_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const size_t before = bench_support::Allocations();
        game->RunFrame(1.0f / 60.0f);
        allocs += bench_support::Allocations() - before;
        ++frames;
    }
    if (limit->CurrentBotsCount != kept || BotLimiter::Count() > BotLimiter::MaxBotsCount)
        state.SkipWithError("the population changed: the bench no longer measures a kept yard");
    state.counters["bots"] = kept;
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_KeptPopulationInGameScene)->Unit(benchmark::kMicrosecond);

}  // namespace
