// 50 humanoid bots on the example animator graph, their parameters changed every frame as bot
// brains do (movement eased, the shooting pose toggled, jumps and stand-ups triggered): time per
// frame and heap allocations per steady frame (target 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/animation/AnimationMixer.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace eng;

namespace {

// Times whole engine frames while 50 animators run one shared controller, and counts the heap
// allocations and state entries that go with them. Listeners on each animator bump local counters,
// and the frame lambda writes every bot's parameters before RunFrame, so the graphs get new input
// each frame. The warm-up has to run before the allocation and entry snapshots, or first-time work
// would be charged to the timed loop.
void BM_AnimatorGraph_50Bots(benchmark::State& state) {
    Log::SetEcho(false);
    EngineOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / "bench-graph").string();
    o.openPrefs = false;
    o.logFile = false;
    if (const char* a = std::getenv("GAME_ASSETS")) o.assetsDir = a;
    Engine engine(o);
    engine.AddModule<AnimationModule>();
    auto controller = Assets::Load<AnimatorController>("animators/HumanoidBot.json");
    std::vector<Animator*> bots;
    int entered = 0, events = 0;
    for (int i = 0; i < 50; ++i) {
        GameObject* h = humanoid::Build(engine.world(), "Bot");
        h->transform().SetPosition({static_cast<float>(i % 10) * 2.0f, 0, static_cast<float>(i / 10) * 2.0f});
        auto* mixer = h->AddComponent<AnimationMixer>();
        Animator* a = mixer->GetAnimator();
        a->Controller = controller;
        a->OnStateEnter.Add(nullptr, [&entered](int, const std::string&) { ++entered; });
        a->OnGraphEvent.Add(nullptr, [&events](const std::string&) { ++events; });
        bots.push_back(a);
    }
    int64_t frameNo = 0;
    auto frame = [&] {
        ++frameNo;
        for (size_t i = 0; i < bots.size(); ++i) {
            Animator* a = bots[i];
            // A sawtooth from 0 to 1 every 240 frames, each bot 7 frames ahead of the one before:
            // at frame 60 bot 0 aims at 0.25 and bot 10 at 130 / 240 = 0.54.
            const float target = std::fmod(static_cast<float>(frameNo + static_cast<int64_t>(i) * 7) / 240.0f, 1.0f);
            a->SetFloat("Movement", a->GetFloat("Movement") + (target - a->GetFloat("Movement")) * 0.1f);
            // A 300-frame script, shifted by 13 frames per bot so they don't all act together: bot
            // 0 jumps at frame 10, bot 1 at frame 297. The shooting pose holds for phases 121 to
            // 199.
            const int64_t phase = (frameNo + static_cast<int64_t>(i) * 13) % 300;
            a->SetBool("ShootPosition", phase > 120 && phase < 200);
            if (phase == 10) a->SetTrigger("Jump");
            if (phase == 250) a->SetTrigger("StandUp");
        }
        engine.RunFrame(1.0f / 60.0f);
    };
    // Two full 300-frame cycles, so each bot passes each phase twice.
    for (int i = 0; i < 600; ++i) frame();  // every state and transition met once
    const size_t allocsBefore = bench_support::Allocations();
    const int enteredBefore = entered;
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const size_t allocs = bench_support::Allocations() - allocsBefore;
    // Google Benchmark may first try a few iterations; a run that short can pass without a
    // transition, so only longer ones are failed.
    if (frames > 60 && entered == enteredBefore) state.SkipWithError("no graph took a transition");
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["transitions"] = entered - enteredBefore;
    state.counters["events"] = events;
}
BENCHMARK(BM_AnimatorGraph_50Bots)->Unit(benchmark::kMicrosecond);

}  // namespace
