// The game scene with 10, 50 and 200 humanoid bots walking between the attention points,
// stepped headless at 60 Hz: time per frame, per bot, and heap allocations per steady frame.
// The per-bot cost at 200 should stay within 1.5 times the cost at 10.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/game/GameSceneRig.h"
#include "bench/support/AllocCounter.h"
#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/camera/CameraModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/feedback/FeedbackModule.h"
#include "engine/ik/IkModule.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/pool/PoolModule.h"
#include "engine/puppet/PuppetModule.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiModule.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotLimiter.h"
#include "game/bots/BotMovement.h"
#include "game/bots/BotStates.h"
#include "game/progression/DeployingLootBox.h"

namespace {

std::unique_ptr<eng::Engine> MakeGame(int bots) {
    // The limiter would otherwise retire all but 10.
    auto e = bench_game::StartGameScene("bench-bots", 5, [bots] { BotLimiter::MaxBotsCount = bots; });
    eng::GameObject* bot = e->world().LoadTemplate("templates/HumanoidBot.json");
    // The scene's own five, then a grid over the open ground around the yard.
    for (int i = 5; i < bots; ++i) {
        const float x = -26.0f + static_cast<float>(i % 20) * 2.7f;
        const float z = -26.0f + static_cast<float>(i / 20) * 5.3f;
        e->world().Instantiate(bot, eng::Vector3{x, 0, z}, eng::QuatIdentity());
    }
    return e;
}

// Every bot walks: decisions held on Walk so the scene measures walking bots, not idle ones.
std::vector<eng::Ref<BotBehaviour>> WalkAll(eng::Engine& e) {
    std::vector<BotBehaviour*> all;
    e.world().FindObjectsOfType(all);
    for (BotBehaviour* b : all) b->GetComponent<BotStates>()->Stop(States::Walk);
    return {all.begin(), all.end()};
}

void BM_BotsWalkingInGameScene(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto game = MakeGame(count);
    for (int i = 0; i < 30; ++i) game->RunFrame(1.0f / 60.0f);
    std::vector<eng::Ref<BotBehaviour>> bots = WalkAll(*game);
    for (int i = 0; i < 120; ++i) game->RunFrame(1.0f / 60.0f);  // settle into stride
    if (static_cast<int>(bots.size()) != count) throw std::runtime_error("the scene lost bots");
    size_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const size_t before = bench_support::Allocations();
        game->RunFrame(1.0f / 60.0f);
        allocs += bench_support::Allocations() - before;
        ++frames;
    }
    // The scene still measures what it claims: every bot standing and walking.
    int walking = 0;
    for (auto& ref : bots) {
        BotBehaviour* b = ref.Get();
        if (!b || !b->IsActive) continue;
        eng::NavMeshAgent* a = b->GetComponent<BotMovement>()->Agent();
        walking += a && eng::Magnitude(a->Velocity()) > 0.3f;
    }
    state.counters["bots"] = count;
    // Crowds form at the attention points, where some wait their turn; most must be on the move.
    if (walking < count / 2) state.SkipWithError("most bots are not walking");
    state.counters["walking"] = walking;
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["per bot"] = benchmark::Counter(static_cast<double>(count),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
    state.SetItemsProcessed(frames);
    BotLimiter::MaxBotsCount = 10;
}
BENCHMARK(BM_BotsWalkingInGameScene)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// Walking bots knocked limp one after another, each standing up again a second later: the limp and
// stand-up switches of a fight, once every bot has been through a few (their bodies, joints and
// animation states already made), must allocate nothing.
void BM_BotsKnockedDownAndStandingUp(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    constexpr int kEvery = 6;  // frames between knocks
    auto game = MakeGame(count);
    // The timed loot drops make a new box now and then: not the bots' cost, so they stay off.
    std::vector<DeployingLootBox*> drops;
    game->world().FindObjectsOfType(drops);
    for (DeployingLootBox* d : drops) d->gameObject().SetActive(false);
    for (int i = 0; i < 30; ++i) game->RunFrame(1.0f / 60.0f);
    std::vector<eng::Ref<BotBehaviour>> bots = WalkAll(*game);
    if (static_cast<int>(bots.size()) != count) throw std::runtime_error("the scene lost bots");
    int64_t frame = 0;
    int knocks = 0, standUps = 0;
    std::vector<char> wasActive(bots.size(), 1);
    auto step = [&] {
        if (frame % kEvery == 0) {
            BotBehaviour* b = bots[static_cast<size_t>((frame / kEvery) % count)].Get();
            if (b && b->IsActive) {
                b->DeactivateWithRagdollTime(1.0f);
                ++knocks;
            }
        }
        game->RunFrame(1.0f / 60.0f);
        for (size_t i = 0; i < bots.size(); ++i) {
            BotBehaviour* b = bots[i].Get();
            const bool active = b && b->IsActive;
            standUps += active && !wasActive[i];
            wasActive[i] = active;
        }
        ++frame;
    };
    // Every bot knocked and back on its feet a few times before the count starts.
    for (int i = 0; i < 4 * count * kEvery + 180; ++i) step();
    knocks = standUps = 0;
    size_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const size_t before = bench_support::Allocations();
        step();
        allocs += bench_support::Allocations() - before;
        ++frames;
    }
    int present = 0;
    for (auto& ref : bots) present += ref.Get() != nullptr;
    if (present != count) state.SkipWithError("bots were lost");
    // The scene still measures what it claims: bots going limp and getting up again.
    if (frames >= 4 * kEvery && (knocks == 0 || standUps == 0)) state.SkipWithError("no bot went limp and stood up");
    state.counters["bots"] = count;
    state.counters["knocks"] = knocks;
    state.counters["stand_ups"] = standUps;
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.SetItemsProcessed(frames);
    BotLimiter::MaxBotsCount = 10;
}
BENCHMARK(BM_BotsKnockedDownAndStandingUp)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
