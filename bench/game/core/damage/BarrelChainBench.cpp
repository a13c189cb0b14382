// A chain of six pooled barrels going off in one frame (each on delay 0, set off by the one
// before it) among crates and limp bots in the game scene: time and heap allocations of the
// blast frame, after warm-up. The barrels are a bot's (an owner), so the bots in range are
// pushed and hurt but stay whole and the scene repeats. Only the blast frame is measured; the
// barrels' despawn and the next take happen outside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/game/GameSceneRig.h"
#include "bench/support/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotLimiter.h"
#include "game/core/damage/Explosible.h"
#include "game/core/damage/StaticExploder.h"

namespace {

constexpr int kBarrels = 6;
constexpr float kFrame = 1.0f / 60.0f;

struct Corner {
    std::unique_ptr<eng::Engine> engine;
    eng::GameObject* barrel = nullptr;  // template
    std::vector<eng::Ref<BotBehaviour>> bots;
    std::vector<eng::Ref<eng::Rigidbody>> crates;
    eng::Ref<Health> owner;
};

Corner MakeCorner() {
    Corner c;
    c.engine = bench_game::StartGameScene("bench-barrels", 3);
    eng::World& w = c.engine->world();
    c.barrel = w.LoadTemplate("templates/Barrel.json");
    eng::GameObject* bot = w.LoadTemplate("templates/HumanoidBot.json");
    // Crates between the barrels and bots beside them, all within reach of the blasts.
    for (int i = 0; i < 8; ++i) {
        eng::GameObject* crate = w.CreateObject("Crate");
        crate->transform().SetPosition({20.0f + 1.5f * static_cast<float>(i), 0.5f, -18.5f});
        crate->AddComponent<eng::BoxCollider>();
        c.crates.emplace_back(crate->AddComponent<eng::Rigidbody>());
    }
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* b = w.Instantiate(bot, eng::Vector3{21.0f + 3.0f * static_cast<float>(i), 0, -16.5f}, eng::QuatIdentity());
        c.bots.emplace_back(b->GetComponent<BotBehaviour>());
    }
    eng::GameObject* shooter = w.CreateObject("Shooter");
    shooter->transform().SetPosition({-40, 0, 40});
    c.owner = shooter->AddComponent<Health>();
    eng::ObjectPool::Warm(c.barrel, kBarrels);
    eng::Tweens::Reserve(512);
    return c;
}

// Takes the chain from the pool, its bots limp and made tough enough to live through it.
std::vector<Explosible*> SetUp(Corner& c) {
    std::vector<Explosible*> chain;
    for (int i = 0; i < kBarrels; ++i) {
        eng::GameObject* b = eng::ObjectPool::Take(c.barrel, {20.0f + 1.5f * static_cast<float>(i), 0.5f, -20}, eng::QuatIdentity());
        auto* e = b->GetComponent<Explosible>();
        e->Owner = c.owner.Get();
        chain.push_back(e);
    }
    for (auto& ref : c.bots)
        if (BotBehaviour* b = ref.Get()) {
            if (auto* h = b->GetComponent<BotHealth>()) {
                h->SetTotalHP(100000000);
                h->ResetHP();
            }
            b->CallRagdoll(true);
        }
    for (int i = 0; i < 20; ++i) c.engine->RunFrame(kFrame);
    return chain;
}

void BM_BarrelChainBlastFrame(benchmark::State& state) {
    Corner c = MakeCorner();
    for (int i = 0; i < 60; ++i) c.engine->RunFrame(kFrame);
    size_t allocs = 0;
    int64_t blasts = 0;
    int exploded = 0, pushed = 0, run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Explosible*> chain = SetUp(c);
        const bool warm = run++ >= 3;  // the first chains grow the decal, tween and storage sets
        state.ResumeTiming();
        const size_t before = bench_support::Allocations();
        chain.front()->ExplodeNow();
        c.engine->RunFrame(kFrame);
        const size_t used = bench_support::Allocations() - before;
        state.PauseTiming();
        exploded = 0;
        for (Explosible* e : chain) exploded += e->IsExploded();
        pushed = 0;
        for (auto& ref : c.crates)
            if (eng::Rigidbody* r = ref.Get()) pushed += eng::Magnitude(r->Velocity()) > 0.5f;
        if (warm) {
            allocs += used;
            blasts += kBarrels;
        }
        for (int i = 0; i < 75; ++i) c.engine->RunFrame(kFrame);  // the despawn a second later
        state.ResumeTiming();
    }
    // The scene still does what it claims: the whole chain went off in the frame, crates flew,
    // and the bots stayed whole.
    if (exploded != kBarrels) state.SkipWithError("the chain did not go off in one frame");
    if (pushed == 0) state.SkipWithError("no crate was pushed");
    int bots = 0;
    for (auto& ref : c.bots) bots += ref.Get() != nullptr;
    if (bots != static_cast<int>(c.bots.size())) state.SkipWithError("a bot was broken apart");
    state.counters["barrels"] = kBarrels;
    state.counters["crates pushed"] = pushed;
    state.counters["allocs/blast"] = blasts ? static_cast<double>(allocs) / static_cast<double>(blasts) : 0.0;
    state.counters["allocs/frame"] = blasts ? static_cast<double>(allocs) * kBarrels / static_cast<double>(blasts) : 0.0;
    state.counters["storage sets"] = StaticExploder::PreparedSets();
}
BENCHMARK(BM_BarrelChainBlastFrame)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
