// The frame loop with 10,000 objects carrying a trivial per-frame component and 1,000 routines.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/AllocCounter.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

using namespace eng;

namespace {
// Measures the cost of RunFrame with 10,000 components that each do one addition per frame, 1,000
// of which also run an endless coroutine. The coroutines share this one wait value and alternate
// between a timed wait and a single-frame wait, so both kinds of resumption are exercised.
// Allocation counting starts after the warm-up.
const WaitSeconds kWait{0.25f};

class Spinner : public Component {
    ENG_COMPONENT(Spinner, Component)
public:
    float angle = 0;
    Routine Loop() {
        while (true) {
            co_await kWait;
            angle += 1.0f;
            co_await WaitNextFrame{};
        }
    }

protected:
    void OnFrame() override { angle += 0.5f; }
};

void BM_FrameLoop(benchmark::State& state) {
    Log::SetEcho(false);
    EngineOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / "bench-frame-loop").string();
    o.openPrefs = false;
    o.logFile = false;
    Engine engine(o);
    std::vector<Spinner*> spinners;
    for (int i = 0; i < 10000; ++i) spinners.push_back(engine.world().CreateObject("o")->AddComponent<Spinner>());
    for (int i = 0; i < 1000; ++i) spinners[static_cast<size_t>(i)]->StartRoutine(spinners[static_cast<size_t>(i)]->Loop());
    // Thirty frames are 0.5 s, so each routine gets past its 0.25 s wait, about 15 frames, before
    // counting starts.
    for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60.0f);  // warm up: starts run, lists settle
    size_t allocsBefore = bench_support::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.RunFrame(1.0f / 60.0f);
        ++frames;
    }
    size_t allocs = bench_support::Allocations() - allocsBefore;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    // Loop never returns, so 1,000 is expected here; fewer would mean routines were dropped.
    state.counters["routines"] = static_cast<double>(Routines::Count());
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);
}  // namespace
