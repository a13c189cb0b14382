// 5,000 running tweens (positions, scales, rotations, material floats and plain values, some
// looping, some restarted each frame as a game would): time per frame and heap allocations per
// steady frame (target 0).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/Tweens.h"

using namespace eng;

namespace {

// Four looping tweens on each of 1,000 objects plus 1,000 short value tweens make up the 5,000.
// The loops keep running, while the frame lambda replaces finished value tweens, so the total is
// the same after every frame.
void BM_Tweens_5000Running(benchmark::State& state) {
    constexpr int kTweens = 5000;
    Log::SetEcho(false);
    EngineOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / "bench-tween").string();
    o.openPrefs = false;
    o.logFile = false;
    Engine engine(o);
    engine.AddModule<TweenModule>();
    // Room for all the tweens and 64 spare is reserved before the first is made.
    Tweens::Reserve(kTweens + 64);
    std::vector<GameObject*> objects;
    // Sized once and not resized afterwards: the value tweens write into these elements, so a
    // reallocation would leave them pointing at freed memory.
    std::vector<float> values(kTweens / 5, 0.0f);
    int completions = 0;
    for (int i = 0; i < kTweens / 5; ++i) {
        GameObject* g = engine.world().CreateObject("Prop");
        auto* r = g->AddComponent<MeshRenderer>();
        objects.push_back(g);
        Transform* t = &g->transform();
        Tweens::Move(t, {1, 2, 3}, 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
        Tweens::Scale(t, 2.0f, 0.7f).SetLoops(-1, LoopType::Yoyo);
        Tweens::Rotate(t, {0, 720, 0}, 2.0f, RotateMode::FastBeyond360).SetLoops(-1);
        Tweens::MaterialFloat(r, "_Dissolve", 1, 1.5f).SetLoops(-1, LoopType::Yoyo);
    }
    // A fifth are short value tweens that end and are made again every few frames.
    auto restart = [&](size_t i) {
        // Durations run from 0.05 to 0.099 seconds, about 3 to 6 frames, so that the restarts are
        // spread out instead of falling on one frame. Value 120 takes 0.07 seconds.
        Tweens::To(values[i], 1, 0.05f + 0.001f * static_cast<float>(i % 50)).OnComplete([&completions] { ++completions; });
    };
    for (size_t i = 0; i < values.size(); ++i) restart(i);
    auto frame = [&] {
        engine.RunFrame(1.0f / 60.0f);
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] >= 1.0f) {
                // Set back to zero before the restart, so the new tween has a distance to cover
                // and the value is not taken for finished again.
                values[i] = 0;
                restart(i);
            }
    };
    // One second of warm-up, in which even the longest value tween ends and restarts several times
    // before allocations are counted.
    for (int i = 0; i < 60; ++i) frame();
    const size_t allocsBefore = bench_support::Allocations();
    // Completions from the warm-up must not satisfy the check below.
    const int completionsBefore = completions;
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const size_t allocs = bench_support::Allocations() - allocsBefore;
    if (Tweens::ActiveCount() != kTweens) state.SkipWithError("not every tween is running");
    // Ten frames outlast the longest value tween, so a longer run without a completion means the
    // restarts are not being measured. Shorter runs are not judged.
    if (frames > 10 && completions == completionsBefore) state.SkipWithError("no short tween completed");
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["running_tweens"] = Tweens::ActiveCount();
}
BENCHMARK(BM_Tweens_5000Running)->Unit(benchmark::kMicrosecond);

}  // namespace
