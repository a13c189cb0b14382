// The game scene with the walking boss out of its pen, patrolling its way points and scanning
// once a second, stepped headless at 60 Hz: time per frame and heap allocations per steady frame (none
// expected from the boss). The boss must still be alive, out and walking at the end, or the
// bench measured something else.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "bench/game/GameSceneRig.h"
#include "bench/support/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/bosses/BossActivator.h"
#include "game/bosses/BossBehaviour.h"
#include "game/core/damage/Health.h"
#include "game/progression/DeployingLootBox.h"

namespace {

void BM_WalkingBossPatrolsTheGameScene(benchmark::State& state) {
    auto game = bench_game::StartGameScene("bench-boss", 3);
    // The timed loot drops make a new box now and then: not the boss's cost.
    std::vector<DeployingLootBox*> drops;
    game->world().FindObjectsOfType(drops);
    for (DeployingLootBox* d : drops) d->gameObject().SetActive(false);
    // The bots turn on a released boss and their fight has its own benches: the boss alone here.
    if (eng::GameObject* bots = game->world().Find("Bots")) bots->SetActive(false);
    for (int i = 0; i < 90; ++i) game->RunFrame(bench_game::kFrame);
    BossActivator* activator = BossActivator::CurrentInstance.Get();
    if (!activator || !activator->CurrentBoss) throw std::runtime_error("no boss behind the doors");
    activator->EndTimer();
    for (int i = 0; i < 180; ++i) game->RunFrame(bench_game::kFrame);
    eng::Ref<BossBehaviour> boss = activator->CurrentBoss.Get();
    if (!boss || !boss->Enabled()) throw std::runtime_error("the boss was not released");
    for (int i = 0; i < 120; ++i) game->RunFrame(bench_game::kFrame);  // out of the pen

    size_t allocs = 0;
    int64_t frames = 0, walking = 0;
    for (auto _ : state) {
        const size_t before = bench_support::Allocations();
        game->RunFrame(bench_game::kFrame);
        allocs += bench_support::Allocations() - before;
        ++frames;
        if (BossBehaviour* b = boss.Get(); b && b->Agent()) walking += eng::Magnitude(b->Agent()->Velocity()) > 0.3f;
    }
    // The scene still measures what it claims: the boss alive and on the move most of the time.
    BossBehaviour* b = boss.Get();
    if (!b || !b->OwnHealth() || b->OwnHealth()->IsDead) state.SkipWithError("the boss is gone");
    else if (frames >= 60 && walking * 4 < frames) state.SkipWithError("the boss hardly walked");
    state.counters["walking"] = frames ? static_cast<double>(walking) / static_cast<double>(frames) : 0.0;
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_WalkingBossPatrolsTheGameScene)->Unit(benchmark::kMicrosecond);

}  // namespace
