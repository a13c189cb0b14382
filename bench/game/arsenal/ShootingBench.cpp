// The player holding Hit with the rifle, then with the shotgun, at 20 crates stacked in front of
// it in the game scene, stepped headless at 60 Hz for 1,000 frames: time per frame and heap
// allocations per steady frame (the first second, which raises the gun and fills the tracer,
// decal and effect pools, is left out). The run fails when the crates stop being hit.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/game/GameSceneRig.h"
#include "bench/support/AllocCounter.h"
#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/camera/CameraModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/feedback/FeedbackModule.h"
#include "engine/ik/IkModule.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/PoolModule.h"
#include "engine/puppet/PuppetModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiModule.h"
#include "game/core/damage/Health.h"
#include "game/player/WeaponController.h"

namespace {

constexpr int kCrates = 20;
constexpr int kFrames = 1000;
constexpr int kWarmFrames = 60;

struct Game {
    std::unique_ptr<eng::Engine> engine;
    WeaponController* slot = nullptr;
    std::vector<Health*> crates;
    int Damage() const {
        int d = 0;
        for (const Health* h : crates) d += h->TotalHP - h->HP;
        return d;
    }
};

Game MakeGame(const char* weaponTemplate) {
    Game g;
    g.engine = bench_game::StartGameScene("bench-shooting");
    eng::Engine& e = *g.engine;
    eng::GameObject* player = e.world().Find("Player");
    // Four rows of five crates stacked 3 m in front of the player, where its camera looks.
    for (int i = 0; i < kCrates; ++i) {
        eng::GameObject* c = e.world().CreateObject("Crate");
        c->transform().SetPosition({-2.02f + (i % 5) * 1.01f, 0.5f + (i / 5) * 1.01f, 3.0f});
        c->AddComponent<eng::MeshRenderer>();
        c->AddComponent<eng::Rigidbody>()->SetMass(200);
        c->AddComponent<eng::BoxCollider>();
        Health* h = c->AddComponent<Health>();
        h->HP = h->TotalHP = 1000000;
        g.crates.push_back(h);
    }
    g.slot = player->GetComponent<WeaponController>();
    if (weaponTemplate) g.slot->CreateAndChangeWeapon(e.world().LoadTemplate(weaponTemplate), false);
    for (int i = 0; i < 30; ++i) e.RunFrame(1.0f / 60.0f);  // settle
    return g;
}

void Fire(benchmark::State& state, const char* weaponTemplate) {
    Game g = MakeGame(weaponTemplate);
    eng::input::PressKey(eng::input::Key::LeftCtrl, true);
    for (int i = 0; i < kWarmFrames; ++i) g.engine->RunFrame(1.0f / 60.0f);
    const int damage0 = g.Damage();
    size_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const size_t before = bench_support::Allocations();
        g.engine->RunFrame(1.0f / 60.0f);
        allocs += bench_support::Allocations() - before;
        ++frames;
    }
    eng::input::PressKey(eng::input::Key::LeftCtrl, false);
    if (g.Damage() <= damage0) state.SkipWithError("the crates took no damage: the scene no longer measures shooting");
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["damage"] = g.Damage() - damage0;
    state.SetItemsProcessed(frames);
}

void BM_RifleAtCrates(benchmark::State& state) { Fire(state, "templates/Rifle.json"); }
void BM_ShotgunAtCrates(benchmark::State& state) { Fire(state, "templates/Shotgun.json"); }
BENCHMARK(BM_RifleAtCrates)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotgunAtCrates)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
