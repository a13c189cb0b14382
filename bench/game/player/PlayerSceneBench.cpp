// The game scene with the player walking a square on the ground (W, D, S, A, 2 s each) and 50
// extra props, stepped headless at 60 Hz: time and heap allocations per frame. Each iteration is
// one frame; --benchmark_min_time=17 (or more) covers a thousand frames and beyond. The smoke
// run takes a handful. The run fails unless the player ends on its feet on the ground.
#include <benchmark/benchmark.h>

#include "bench/game/GameSceneRig.h"
#include "bench/support/AllocCounter.h"

namespace {

using bench_game::GameSceneRig;

void BM_PlayerWalkingInGameScene(benchmark::State& state) {
    GameSceneRig game;
    if (!game.Complete()) {
        state.SkipWithError("the game scene has no player");
        return;
    }
    game.Frames(60);  // settle
    constexpr int kSide = 120;
    size_t allocs = 0;
    int64_t frames = 0;
    float walked = 0;
    eng::Vector3 last = game.BodyPosition();
    for (auto _ : state) {
        bench_game::SquareWalkKeys(frames, kSide);
        const size_t before = bench_support::Allocations();
        game.Frame();
        allocs += bench_support::Allocations() - before;
        ++frames;
        const eng::Vector3 now = game.BodyPosition();
        walked += eng::Distance(now, last);
        last = now;
    }
    bench_game::ReleaseWalkKeys();
    if (!game.OnTheGround() || !game.OnFeet())
        state.SkipWithError("the player left the ground or fell: the bench no longer measures walking");
    else if (frames > 120 && walked < 0.5f * (static_cast<float>(frames) / 60.0f - 1.0f))
        state.SkipWithError("the player stood still: the bench no longer measures walking");
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["walked m"] = walked;
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_PlayerWalkingInGameScene)->Unit(benchmark::kMicrosecond);

}  // namespace
