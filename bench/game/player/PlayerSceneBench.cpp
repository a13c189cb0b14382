// The game scene with the player walking forward and 50 extra props, stepped headless at 60 Hz:
// time and heap allocations per frame. Each iteration is one frame; --benchmark_min_time=17
// (or more) covers a thousand frames and beyond. The smoke run takes a handful.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/support/AllocCounter.h"
#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/camera/CameraModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ik/IkModule.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/PuppetModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/GameComponents.h"

namespace {

std::unique_ptr<eng::Engine> MakeGame() {
    eng::Log::SetEcho(false);
    eng::EngineOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / "bench-player").string();
    o.openPrefs = false;
    o.logFile = false;
    if (const char* assets = std::getenv("GAME_ASSETS")) o.assetsDir = assets;
    auto e = std::make_unique<eng::Engine>(o);
    RegisterGameComponents();
    e->AddModule<eng::input::InputModule>();
    e->AddModule<eng::PhysicsModule>();
    e->AddModule<eng::AnimationModule>();
    e->AddModule<eng::IkModule>();
    e->AddModule<eng::PuppetModule>();
    eng::ui::RegisterUiComponents();
    e->AddModule<eng::ui::UiModule>();
    e->AddModule<eng::RenderModule>();
    e->AddModule<eng::CameraModule>();
    e->AddModule<eng::AudioModule>(false);
    e->world().LoadSceneNow("GameScene");
    for (int i = 0; i < 50; ++i) {
        eng::GameObject* g = e->world().CreateObject("Prop");
        g->transform().SetPosition({(i % 10) * 1.5f - 7.0f, 1.0f + (i / 10) * 1.2f, 10.0f + (i / 10) * 1.5f});
        g->AddComponent<eng::Rigidbody>()->SetMass(5);
        g->AddComponent<eng::BoxCollider>();
    }
    return e;
}

void BM_PlayerInGameScene(benchmark::State& state) {
    auto game = MakeGame();
    for (int i = 0; i < 60; ++i) game->RunFrame(1.0f / 60.0f);  // settle
    eng::input::PressKey(eng::input::Key::W, true);
    size_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const size_t before = bench_support::Allocations();
        game->RunFrame(1.0f / 60.0f);
        allocs += bench_support::Allocations() - before;
        ++frames;
    }
    eng::input::PressKey(eng::input::Key::W, false);
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_PlayerInGameScene)->Unit(benchmark::kMicrosecond);

}  // namespace
