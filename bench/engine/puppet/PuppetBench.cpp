// 20 puppets of 11 bodies each, walking with the lab's gait and following their pose on a floor:
// the time of one 60 Hz frame, and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/AllocCounter.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ik/IkModule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/puppet/PuppetLab.h"
#include "engine/puppet/RagdollPuppet.h"
#include "engine/puppet/PuppetModule.h"

using namespace eng;

namespace {

// The scene is built and stepped before the allocation counter is read, so set-up cost stays out
// of the result. The timed loop then holds nothing but RunFrame and a frame count.
void BM_TwentyPuppets(benchmark::State& state) {
    Log::SetEcho(false);
    EngineOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / "bench-puppets").string();
    o.openPrefs = false;
    o.logFile = false;
    Engine engine(o);
    engine.AddModule<PhysicsModule>();
    engine.AddModule<IkModule>();
    engine.AddModule<PuppetModule>();
    World& w = engine.world();
    GameObject* floor = w.CreateObject("Floor");
    // The box is 1 high and centred at y = -0.5, which puts its top face at y = 0, the height the
    // walkers are placed at.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    int bodies = 0;
    for (int i = 0; i < 20; ++i) {
        GameObject* root = w.CreateObject("PuppetRoot");
        GameObject* character = humanoid::Build(w, "Character", &root->transform());
        // Apart, so each walks its own circle.
        auto* walker = character->AddComponent<PuppetLabWalker>();
        // A grid of 5 columns and 4 rows, 8 units apart; the integer division picks the row.
        // Puppet 7 gets column 2, row 1, so its centre is (16, 0, 8).
        walker->center = Vector3{static_cast<float>(i % 5) * 8.0f, 0, static_cast<float>(i / 5) * 8.0f};
        // Starts on the circle itself, one radius from its centre along z.
        character->transform().SetPosition(walker->center + Vector3{0, 0, walker->radius});
        GameObject* p = w.CreateObject("Puppet");
        p->transform().SetParent(&root->transform(), false);
        // The muscles are counted straight after AddComponent, so the total relies on the puppet
        // having built them by then.
        bodies += static_cast<int>(p->AddComponent<RagdollPuppet>()->Muscles().size());
    }
    for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60.0f);  // settle
    const size_t allocsBefore = bench_support::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.RunFrame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["bodies"] = static_cast<double>(bodies);
    // With no timed frames the counter reports 0 rather than dividing by zero.
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(bench_support::Allocations() - allocsBefore) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_TwentyPuppets)->Unit(benchmark::kMillisecond);

}  // namespace
