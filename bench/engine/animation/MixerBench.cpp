// 20 humanoids strafing through the 2D locomotion mixer (17 clips each, parameters tweened every
// frame, steps raising events): time per frame and heap allocations per frame (target 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "bench/support/AllocCounter.h"
#include "engine/animation/AnimationMixer.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

using namespace eng;

namespace {

// Steps an engine with 20 humanoids whose 2D blend is steered every frame, in whichever update
// mode the two registered benchmarks pass in. Each blend state is kept after Play so the frame
// lambda can retarget its parameter before RunFrame, while Step listeners on its children count
// events. Allocations are counted only after the warm-up.
void RunMixers(benchmark::State& state, AnimatorUpdateMode mode) {
    Log::SetEcho(false);
    EngineOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / "bench-mixer").string();
    o.openPrefs = false;
    o.logFile = false;
    if (const char* a = std::getenv("GAME_ASSETS")) o.assetsDir = a;
    Engine engine(o);
    engine.AddModule<AnimationModule>();
    auto strafe = Assets::Load<Blend2DSetup>("clips/transitions/OnGroundStrafe.json");
    std::vector<Blend2DState*> mixers;
    int steps = 0;
    for (int i = 0; i < 20; ++i) {
        GameObject* h = humanoid::Build(engine.world(), "Humanoid");
        h->transform().SetPosition({static_cast<float>(i) * 2.0f, 0, 0});
        auto* mixer = h->AddComponent<AnimationMixer>();
        mixer->GetAnimator()->UpdateMode = mode;
        mixer->GetAnimator()->ApplyRootMotion = true;
        // The cast is unchecked: it relies on Play giving a Blend2DState for a Blend2DSetup, so
        // loading another kind of setup needs another type here.
        auto* s = static_cast<Blend2DState*>(mixer->Play(*strafe, 0.3f));
        for (int c = 0; c < s->ChildCount(); ++c) s->Child(c)->OnEvent("Step").Add(nullptr, [&steps] { ++steps; });
        mixers.push_back(s);
    }
    float t = 0;
    auto frame = [&] {
        t += 1.0f / 60.0f;
        for (size_t i = 0; i < mixers.size(); ++i) {
            // 0.7 rad/s takes a parameter round the circle in about 9 s; the 1 rad offset per
            // humanoid keeps them at different points of the blend.
            const float a = t * 0.7f + static_cast<float>(i);
            // The radius swings between 0.2 and 1.0. A 0.1 s tween spans six frames but gets a new
            // target each frame, so the parameter keeps chasing a moving point.
            mixers[i]->TweenParameter(Vector2(std::sin(a), std::cos(a)) * (0.6f + 0.4f * std::sin(t)), 0.1f);
        }
        engine.RunFrame(1.0f / 60.0f);
    };
    for (int i = 0; i < 120; ++i) frame();  // warm up: lists and scratch buffers settle
    const size_t allocsBefore = bench_support::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const size_t allocs = bench_support::Allocations() - allocsBefore;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["step_events"] = static_cast<double>(steps);
}

void BM_Mixer2D_20Humanoids(benchmark::State& state) { RunMixers(state, AnimatorUpdateMode::Normal); }
void BM_Mixer2D_20Humanoids_AnimatePhysics(benchmark::State& state) {
    RunMixers(state, AnimatorUpdateMode::AnimatePhysics);
}
BENCHMARK(BM_Mixer2D_20Humanoids)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mixer2D_20Humanoids_AnimatePhysics)->Unit(benchmark::kMicrosecond);

}  // namespace
