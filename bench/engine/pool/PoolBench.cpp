// 2,000 pooled items taken and returned every frame (half at once, half by a delayed return that
// comes due the next frame): time per frame and heap allocations per steady frame (target 0).
// With bodies, every take and return also adds and removes a Bullet body.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolModule.h"

using namespace eng;

namespace {

// Counts enabling steps, so the bench can check every take really ran them.
class Shot : public Component {
    ENG_COMPONENT(Shot, Component)
public:
    static inline int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

void RunPool(benchmark::State& state, bool bodies) {
    constexpr int kItems = 2000;
    Log::SetEcho(false);
    EngineOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / "bench-pool").string();
    o.openPrefs = false;
    o.logFile = false;
    Engine engine(o);
    engine.AddModule<PhysicsModule>();
    engine.AddModule<PoolModule>();
    GameObject* tmpl = engine.world().CreateObject("Bullet");
    tmpl->SetActive(false);
    tmpl->AddComponent<Shot>();
    if (bodies) {
        auto* rb = tmpl->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        tmpl->AddComponent<SphereCollider>()->SetRadius(0.05f);
    }
    ObjectPool::Warm(tmpl, 2 * kItems);
    std::vector<GameObject*> live;
    live.reserve(kItems);
    auto frame = [&] {
        for (int i = 0; i < kItems; ++i) {
            const float x = static_cast<float>(i % 50), z = static_cast<float>(i / 50);
            live.push_back(ObjectPool::Take(tmpl, {x, 1, z}, QuatIdentity()));
        }
        engine.RunFrame(1.0f / 60.0f);
        for (int i = 0; i < kItems; ++i) ObjectPool::Return(live[static_cast<size_t>(i)], i % 2 ? 0.01f : 0.0f);
        live.clear();
    };
    for (int i = 0; i < 30; ++i) frame();
    const size_t objects = engine.world().ObjectCount();
    const int enablesBefore = Shot::enables;
    const size_t allocsBefore = bench_support::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const size_t allocs = bench_support::Allocations() - allocsBefore;
    if (engine.world().ObjectCount() != objects) state.SkipWithError("the pool made new objects in a steady frame");
    if (Shot::enables - enablesBefore != frames * kItems) state.SkipWithError("a take did not run the enabling step");
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["takes_per_frame"] = kItems;
}

void BM_Pool_2000TakesAndReturns(benchmark::State& state) { RunPool(state, false); }
void BM_Pool_2000TakesAndReturns_WithBodies(benchmark::State& state) { RunPool(state, true); }
BENCHMARK(BM_Pool_2000TakesAndReturns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pool_2000TakesAndReturns_WithBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
