// The game scene's turret manned and fired for 1,000 frames at 60 Hz into five bots standing in
// its line of fire, 8 m out: time per frame and heap allocations per steady frame of the fire
// loop (shots, rays, damage, tracers, crosshair and bullet count). Each run checks that it still
// measures firing: bullets spent at one per 0.05 s and bots hit.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/game/GameSceneRig.h"
#include "bench/support/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "game/arsenal/Turret.h"
#include "game/arsenal/TurretAmmo.h"
#include "game/arsenal/TurretMode.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotMovement.h"

namespace {

constexpr int kFrames = 1000;
constexpr float kDt = 1.0f / 60.0f;

void BM_TurretFiresIntoFiveBots(benchmark::State& state) {
    std::unique_ptr<eng::Engine> engine = bench_game::StartGameScene("bench-turret", 5);
    eng::World& w = engine->world();
    std::vector<BotBehaviour*> bots;
    w.FindObjectsOfType(bots);
    std::vector<eng::Ref<BotHealth>> healths;
    for (size_t i = 0; i < bots.size(); ++i) {
        if (BotMovement* m = bots[i]->GetComponent<BotMovement>()) m->Warp({16.5f + 0.75f * static_cast<float>(i), 0, -5});
        healths.emplace_back(bots[i]->GetComponent<BotHealth>());
    }
    eng::GameObject* t = w.Find("Turret");
    auto* mode = t ? t->GetComponent<TurretMode>() : nullptr;
    auto* ammo = t ? t->GetComponent<TurretAmmo>() : nullptr;
    if (!mode || !ammo || bots.empty()) {
        state.SkipWithError("no turret or no bots in the scene");
        return;
    }
    for (int i = 0; i < 10; ++i) engine->RunFrame(kDt);
    mode->TurnOn();
    for (int i = 0; i < 90; ++i) engine->RunFrame(kDt);  // seated
    ammo->SetBullets(100000);
    std::vector<int> hp0;
    for (auto& h : healths) hp0.push_back(h ? h->HP : 0);
    eng::input::PressKey(eng::input::Key::B, true);
    engine->RunFrame(kDt);
    size_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const size_t before = bench_support::Allocations();
        engine->RunFrame(kDt);
        allocs += bench_support::Allocations() - before;
        ++frames;
    }
    eng::input::PressKey(eng::input::Key::B, false);
    const int spent = 100000 - ammo->Bullets();
    int hurt = 0;
    for (size_t i = 0; i < healths.size(); ++i) hurt += healths[i] && healths[i]->HP < hp0[i];
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["shots"] = spent;
    state.counters["bots hit"] = hurt;
    state.SetItemsProcessed(frames);
    if (spent < frames / 4) state.SkipWithError("the turret stopped firing: the scene no longer measures the fire loop");
    else if (hurt == 0) state.SkipWithError("no bot was hit: the scene no longer measures hits");
}

BENCHMARK(BM_TurretFiresIntoFiveBots)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
