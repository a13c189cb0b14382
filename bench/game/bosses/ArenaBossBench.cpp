// The game scene with the arena boss's fight started, stepped headless at 60 Hz through its opening
// attack and on to its stations: time per frame and heap allocations per frame. The boss must have
// left its waiting state and fired, or the bench measured something else.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "bench/game/GameSceneRig.h"
#include "bench/support/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/arsenal/AIAimProjectileGun.h"
#include "game/bosses/BigBossBehaviour.h"
#include "game/progression/DeployingLootBox.h"

namespace {

void BM_ArenaBossFight(benchmark::State& state) {
    auto game = bench_game::StartGameScene("bench-arena-boss", 3);
    // The timed loot drops make a new box now and then: not the boss's cost.
    std::vector<DeployingLootBox*> drops;
    game->world().FindObjectsOfType(drops);
    for (DeployingLootBox* d : drops) d->gameObject().SetActive(false);
    // The yard's bots have their own benches: the boss alone here.
    if (eng::GameObject* bots = game->world().Find("Bots")) bots->SetActive(false);
    for (int i = 0; i < 30; ++i) game->RunFrame(bench_game::kFrame);
    std::vector<BigBossBehaviour*> bosses;
    game->world().FindObjectsOfType(bosses);
    if (bosses.empty()) throw std::runtime_error("no arena boss in the scene");
    eng::Ref<BigBossBehaviour> boss = bosses.front();
    auto* gun = boss->gameObject().GetComponentInChildren<AIAimProjectileGun>();
    if (!gun) throw std::runtime_error("the arena boss has no gun");
    int shots = 0;
    gun->OnShoot.Add(&shots, [&](eng::Vector3, eng::Quaternion) { ++shots; });
    boss->StartFight();
    for (int i = 0; i < 120; ++i) game->RunFrame(bench_game::kFrame);  // into the opening attack

    size_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const size_t before = bench_support::Allocations();
        game->RunFrame(bench_game::kFrame);
        allocs += bench_support::Allocations() - before;
        ++frames;
    }
    if (AIAimProjectileGun* g = boss ? boss->gameObject().GetComponentInChildren<AIAimProjectileGun>() : nullptr)
        g->OnShoot.Remove(&shots);
    if (!boss || boss->StateMachine.IsInState<BigBossBehaviour::Waiting>()) state.SkipWithError("the fight did not start");
    else if (frames >= 600 && shots == 0) state.SkipWithError("the boss never fired");
    state.counters["shots"] = shots;
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_ArenaBossFight)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
