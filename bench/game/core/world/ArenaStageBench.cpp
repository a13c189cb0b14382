// A frame of the game scene while an arena stage runs: both columns slide, the wall turns and
// stretches every frame and its beam burns along it. Time and heap allocations per frame; the
// stage is restarted outside the timing whenever it has ended.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/game/GameSceneRig.h"
#include "bench/support/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "game/core/world/ArenaMinigame.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_ArenaStageFrame(benchmark::State& state) {
    std::unique_ptr<eng::Engine> engine = bench_game::StartGameScene("bench-arena", 5);
    auto* arena = engine->world().FindObjectOfType<ArenaMinigame>();
    if (!arena || arena->_stages.empty()) {
        state.SkipWithError("the game scene has no arena stage");
        return;
    }
    ColumnPresenter* presenter = arena->_stages[0]._columnPresenter.Get();
    auto restart = [&] {
        arena->StartGame(0);
        for (int i = 0; i < 200; ++i) engine->RunFrame(kFrame);  // risen: sliding from here
    };
    restart();
    size_t allocs = 0;
    int64_t frames = 0, sliding = 0;
    for (auto _ : state) {
        if (!presenter->_isOpened) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        const size_t before = bench_support::Allocations();
        engine->RunFrame(kFrame);
        allocs += bench_support::Allocations() - before;
        ++frames;
        sliding += presenter->_isOpened;
    }
    // The scene still does what it claims: the columns were sliding in nearly every measured frame.
    if (sliding * 10 < frames * 9) state.SkipWithError("the columns were not sliding");
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_ArenaStageFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
