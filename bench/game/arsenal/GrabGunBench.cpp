// The grab guns in the game scene with a group of 10 bots in front of the player, stepped
// headless at 60 Hz for 1,000 frames: the tool gun carrying one bot by a limb, and the gravity gun
// catching and throwing crates into the group. Time per frame and heap allocations per steady
// frame; each run checks that it still measures what it claims (a bot held to the end; bots
// knocked down by the crates).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/game/GameSceneRig.h"
#include "bench/support/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/arsenal/GraviGun.h"
#include "game/arsenal/ToolGun.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotLimiter.h"
#include "game/bots/BotRagdoll.h"
#include "game/bots/RagdollPart.h"
#include "game/bots/BotMovement.h"
#include "game/player/WeaponAnimationSystem.h"
#include "game/player/WeaponController.h"

namespace {

constexpr int kFrames = 1000;
constexpr int kBots = 10;
constexpr int kCrates = 6;
constexpr float kDt = 1.0f / 60.0f;

struct Game {
    std::unique_ptr<eng::Engine> engine;
    WeaponController* slot = nullptr;
    std::vector<eng::Ref<BotBehaviour>> bots;
    void Frame() { engine->RunFrame(kDt); }
};

Game MakeGame(const char* weapon) {
    Game g;
    g.engine = bench_game::StartGameScene("bench-grab", 7);
    eng::Engine& e = *g.engine;
    // The yard's five and five more, warped into a group of ten: two rows 4 and 5.5 m ahead.
    std::vector<BotBehaviour*> scene;
    e.world().FindObjectsOfType(scene);
    eng::GameObject* botTemplate = e.world().LoadTemplate("templates/HumanoidBot.json");
    for (int i = static_cast<int>(scene.size()); i < kBots; ++i)
        e.world().Instantiate(botTemplate, eng::Vector3{0, 0, 30}, eng::QuatIdentity());
    std::vector<BotBehaviour*> all;
    e.world().FindObjectsOfType(all);
    for (size_t i = 0; i < all.size(); ++i) {
        const float x = -2.0f + static_cast<float>(i % 5);
        const float z = i < 5 ? 4.0f : 5.5f;
        if (BotMovement* m = all[i]->GetComponent<BotMovement>()) m->Warp({x, 0, z});
        g.bots.emplace_back(all[i]);
    }
    g.slot = e.world().Find("Player")->GetComponent<WeaponController>();
    g.slot->CreateAndChangeWeapon(e.world().LoadTemplate(weapon), false);
    // Aiming, as while firing: the gun points where the camera looks.
    if (auto* aim = e.world().Find("Player")->GetComponent<WeaponAnimationSystem>(); aim && !aim->IsAimOn) aim->ToggleAim();
    for (int i = 0; i < 60; ++i) g.Frame();  // settle
    return g;
}

template <class F>
void Measure(benchmark::State& state, Game& g, F&& perFrame) {
    size_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        perFrame(frames);
        const size_t before = bench_support::Allocations();
        g.Frame();
        allocs += bench_support::Allocations() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.SetItemsProcessed(frames);
}

void BM_ToolGunCarriesABotAmongTen(benchmark::State& state) {
    Game g = MakeGame("templates/ToolGun.json");
    auto* gun = dynamic_cast<ToolGun*>(g.slot->Weapon.Get());
    BotRagdoll* ragdoll = g.bots[2] ? g.bots[2]->GetComponent<BotRagdoll>() : nullptr;
    eng::Rigidbody* limb = nullptr;
    if (ragdoll)
        for (auto& p : ragdoll->RagdollParts())
            if (p && p->Rigidbody()) limb = p->Rigidbody();
    if (!gun || !limb) {
        state.SkipWithError("no tool gun or no bot limb to hold");
        return;
    }
    gun->CreateLink(limb, limb->Position());
    for (int i = 0; i < 30; ++i) g.Frame();  // the bot goes limp and hangs
    Measure(state, g, [](int64_t) {});
    if (gun->LinkedBody() != limb) state.SkipWithError("the bot was dropped: the scene no longer measures a carry");
    state.counters["bots"] = static_cast<double>(g.bots.size());
}

void BM_GraviGunThrowsCratesIntoTenBots(benchmark::State& state) {
    Game g = MakeGame("templates/GraviGun.json");
    auto* gun = dynamic_cast<GraviGun*>(g.slot->Weapon.Get());
    if (!gun) {
        state.SkipWithError("no gravity gun");
        return;
    }
    eng::World& w = g.engine->world();
    std::vector<eng::Rigidbody*> crates;
    for (int i = 0; i < kCrates; ++i) {
        eng::GameObject* c = w.CreateObject("BenchCrate");
        c->transform().SetPosition({-3.0f + static_cast<float>(i), 0.4f, 2.5f});
        c->transform().SetLocalScale({0.6f, 0.6f, 0.6f});
        c->AddComponent<eng::MeshRenderer>();
        c->AddComponent<eng::BoxCollider>();
        auto* rb = c->AddComponent<eng::Rigidbody>();
        rb->SetMass(8);
        crates.push_back(rb);
    }
    int thrown = 0;
    int knocked = 0;
    std::vector<bool> wasDown(g.bots.size(), false);
    // Every 40 frames: catch the next crate, pull it for 30 frames, then throw it.
    Measure(state, g, [&](int64_t f) {
        const int phase = static_cast<int>(f % 40);
        eng::Rigidbody* crate = crates[static_cast<size_t>((f / 40) % kCrates)];
        if (phase == 0 && !gun->IsHolding()) {
            crate->SetVelocity(eng::Vec3Zero);
            crate->transform().SetPosition(gun->AimPosition() + gun->AimForward() * 2.0f);
            gun->CreateLink(crate, crate->Position());
        } else if (phase == 30 && gun->IsHolding()) {
            gun->Unlink(true);
            ++thrown;
        }
        for (size_t i = 0; i < g.bots.size(); ++i) {
            const bool down = g.bots[i] && !g.bots[i]->IsActive;
            if (down && !wasDown[i]) ++knocked;
            wasDown[i] = down;
        }
    });
    state.counters["thrown"] = thrown;
    state.counters["knockdowns"] = knocked;
    if (thrown > 10 && knocked == 0) state.SkipWithError("no crate knocked a bot down: the scene no longer measures throws");
}

BENCHMARK(BM_ToolGunCarriesABotAmongTen)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraviGunThrowsCratesIntoTenBots)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
