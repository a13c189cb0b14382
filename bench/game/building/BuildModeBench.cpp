// Build mode in the game scene: a crate's ghost rides the build cursor while the camera sweeps
// the aim point to and fro, beside 20 built crates and 10 bots, stepped headless at 60 Hz for
// 1,000 frames: time and heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/game/GameSceneRig.h"
#include "bench/support/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotLimiter.h"
#include "game/building/BuildingController.h"
#include "game/building/BuildingCreator.h"
#include "game/building/BuildingPivot.h"
#include "game/building/Building.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<eng::Engine> MakeGame() {
    auto e = bench_game::StartGameScene("bench-build", 5);
    // The scene's own five bots and five more.
    eng::GameObject* bot = e->world().LoadTemplate("templates/HumanoidBot.json");
    for (int i = 0; i < 5; ++i) e->world().Instantiate(bot, eng::Vector3{-8.0f + 4.0f * i, 0, 22}, eng::QuatIdentity());
    return e;
}

void BM_BuildGhostFollowingTheAim(benchmark::State& state) {
    auto game = MakeGame();
    for (int i = 0; i < 10; ++i) game->RunFrame(kFrame);
    BuildingCreator* creator = BuildingController::CreatorS();
    BuildingPivot* pivot = BuildingController::Instance ? BuildingController::Instance->BuildingPivot.Get() : nullptr;
    if (!creator || !pivot) throw std::runtime_error("the scene has no build mode");
    auto* crate = game->world().LoadTemplate("templates/BuildCrate.json")->GetComponent<BuildableObject>();
    creator->SetBuildMode(BuildMode::PROPS);
    creator->SetBuildingPrefab(crate);
    for (int i = 0; i < 20; ++i) {
        pivot->transform().SetPosition({-9.0f + 2.0f * static_cast<float>(i % 10), 0.5f, 3.0f + 2.0f * static_cast<float>(i / 10)});
        creator->Build();
    }
    for (int i = 0; i < 120; ++i) game->RunFrame(kFrame);  // settle
    // The camera turns with the right mouse button held; the sweep reverses every 120 frames.
    eng::input::PressMouse(eng::input::MouseButton::Right, true);
    size_t allocs = 0;
    int64_t frames = 0;
    float travelled = 0;
    eng::Vector3 last = pivot->transform().Position();
    for (auto _ : state) {
        eng::input::MoveMouseBy({(frames / 120) % 2 == 0 ? 3.0f : -3.0f, 0});
        const size_t before = bench_support::Allocations();
        game->RunFrame(kFrame);
        allocs += bench_support::Allocations() - before;
        const eng::Vector3 p = pivot->transform().Position();
        travelled += eng::Distance(p, last);
        last = p;
        ++frames;
    }
    eng::input::PressMouse(eng::input::MouseButton::Right, false);
    // The scene still measures what it claims: a ghost that moved, 20 crates and 10 bots.
    std::vector<Building*> built;
    game->world().FindObjectsOfType(built);
    std::vector<BotBehaviour*> bots;
    game->world().FindObjectsOfType(bots);
    int liveBots = 0;
    for (BotBehaviour* b : bots) liveBots += !b->IsPreview;
    int crates = 0;
    for (Building* b : built) crates += b != creator->Preview();
    if (!creator->Preview()) state.SkipWithError("the ghost is gone");
    if (frames > 100 && travelled < 1.0f) state.SkipWithError("the ghost did not follow the aim");
    if (crates != 20) state.SkipWithError("the built crates are not all there");
    if (liveBots != 10) state.SkipWithError("the bots are not all there");
    state.counters["crates"] = crates;
    state.counters["bots"] = liveBots;
    state.counters["ghost m"] = travelled;
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_BuildGhostFollowingTheAim)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
