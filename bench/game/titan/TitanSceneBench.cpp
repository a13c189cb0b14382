// The game scene with the player riding the Titan around a square (W, D, S, A, 0.75 s each):
// its hover, turning, the four procedural legs stepping and blasting at each footfall, and the
// look following the states; time and heap allocations per frame, one frame per iteration. The
// run fails unless the Titan is still ridden, hovering over the ground, has driven and stepped.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/game/GameSceneRig.h"
#include "bench/support/AllocCounter.h"
#include "game/titan/MechSpiderLeg.h"
#include "game/titan/TitanController.h"

namespace {

using bench_game::GameSceneRig;

void BM_TitanDrivingInGameScene(benchmark::State& state) {
    GameSceneRig game;
    eng::GameObject* o = game.engine ? game.engine->world().Find("Titan/Body") : nullptr;
    TitanController* titan = o ? o->GetComponent<TitanController>() : nullptr;
    if (!game.Complete() || !titan) {
        state.SkipWithError("the game scene has no player or no Titan");
        return;
    }
    std::vector<MechSpiderLeg*> legs;
    o->GetComponentsInChildren(legs);
    game.Frames(2);  // parked by its start step
    titan->Activate();
    game.Frames(120);  // boarded and settled on the hover
    constexpr int kSide = 45;  // a 6 m square in the Titan's yard, clear of the loot box and crates
    size_t allocs = 0;
    int64_t frames = 0;
    float driven = 0;
    int steps = 0;
    std::vector<float> lastStep;
    for (MechSpiderLeg* l : legs) lastStep.push_back(l->lastStepTime);
    eng::Vector3 last = titan->transform().Position();
    for (auto _ : state) {
        bench_game::SquareWalkKeys(frames, kSide);
        const size_t before = bench_support::Allocations();
        game.Frame();
        allocs += bench_support::Allocations() - before;
        ++frames;
        const eng::Vector3 now = titan->transform().Position();
        driven += std::hypot(now.x - last.x, now.z - last.z);
        last = now;
        for (size_t i = 0; i < legs.size(); ++i)
            if (legs[i]->lastStepTime != lastStep[i]) ++steps, lastStep[i] = legs[i]->lastStepTime;
    }
    bench_game::ReleaseWalkKeys();
    const float y = titan->transform().Position().y;
    if (!titan->IsRidden() || legs.size() != 4)
        state.SkipWithError("the Titan is not ridden on four legs: the bench no longer measures driving it");
    else if (y < titan->_defaultHeight - 0.6f || y > titan->_defaultHeight + 0.6f)
        state.SkipWithError("the Titan left its ground hover: the bench no longer measures driving it");
    else if (frames > 120 && (driven < 2.0f * (static_cast<float>(frames) / 60.0f - 1.0f) || steps == 0))
        state.SkipWithError("the Titan stood still or its legs did not step: the bench no longer measures driving it");
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["driven m"] = driven;
    state.counters["steps"] = steps;
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_TitanDrivingInGameScene)->Unit(benchmark::kMicrosecond);

}  // namespace
