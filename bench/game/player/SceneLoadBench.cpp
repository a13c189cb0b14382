// Starting the game scene (engine, modules, scene file, navigation bake) headless: the first
// start with an empty data folder bakes the navigation mesh, a later start loads that bake.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/game/GameSceneRig.h"
#include "engine/navigation/NavMesh.h"

namespace {

using bench_game::GameSceneRig;

void StartScene(benchmark::State& state, bool keepBake) {
    const std::filesystem::path bakes = std::filesystem::path(GameSceneRig::DataDir()) / "navmesh";
    std::error_code ec;
    std::filesystem::remove_all(bakes, ec);
    if (keepBake) GameSceneRig warm(0);
    for (auto _ : state) {
        if (!keepBake) {
            state.PauseTiming();
            std::filesystem::remove_all(bakes, ec);
            state.ResumeTiming();
        }
        GameSceneRig game(0);
        if (!game.Complete() || !eng::NavMesh::HasMesh()) {
            state.SkipWithError("the game scene loaded without its player or navigation mesh");
            break;
        }
        state.PauseTiming();
        game.engine.reset();
        state.ResumeTiming();
    }
}
void BM_StartGameSceneBaking(benchmark::State& state) { StartScene(state, false); }
void BM_StartGameSceneWithBake(benchmark::State& state) { StartScene(state, true); }
BENCHMARK(BM_StartGameSceneBaking)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartGameSceneWithBake)->Unit(benchmark::kMillisecond);

}  // namespace
