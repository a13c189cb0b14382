// The busy game scene, stepped headless at 60 Hz on one thread: the player walking a square and
// firing bursts, 10 bots (3 held limp, the rest walking), 50 loose props and the rewarded-ad
// cooldown running. Reports the median and 99th-percentile frame time over 2,000 frames and the
// heap allocations per steady frame (counted at the malloc level). Goals: median <= 1 ms,
// p99 <= 3 ms, no allocation. The run fails unless the scene still does what it claims: every
// bot and prop there, the limp ones limp, the others on the move (a third of the time at least:
// they wait their turn at the attention points), shots fired, the player on
// its feet on the ground, the cooldown still counting.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/game/player/GameSceneRig.h"
#include "bench/support/AllocCounter.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ads/AdsInit.h"
#include "game/arsenal/AbstractWeapon.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotLimiter.h"
#include "game/bots/BotMovement.h"
#include "game/bots/BotStates.h"

namespace {

using bench_player::GameSceneRig;

constexpr int kBots = 10;
constexpr int kLimpBots = 3;
constexpr int kProps = 50;
constexpr int kMeasuredFrames = 2000;
constexpr int kWalkSide = 120;  // frames per side of the player's square

class BusyScene {
public:
    BusyScene() : _game(kProps) {}

    // False with `why` when the scene could not be made busy as claimed.
    bool Setup(std::string& why) {
        if (!_game.Complete()) return (why = "the game scene has no player"), false;
        eng::World& w = _game.engine->world();
        eng::Random::Seed(11);
        // The scene's own five in the yard, five more beside them.
        eng::GameObject* bot = w.LoadTemplate("templates/HumanoidBot.json");
        std::vector<BotBehaviour*> found;
        w.FindObjectsOfType(found);
        for (int i = static_cast<int>(found.size()); i < kBots; ++i)
            w.Instantiate(bot, eng::Vector3{-8.0f + static_cast<float>(i) * 1.6f, 0, -16.0f}, eng::QuatIdentity());
        _game.Frames(30);
        found.clear();
        w.FindObjectsOfType(found);
        if (static_cast<int>(found.size()) != kBots) return (why = "the scene holds the wrong number of bots"), false;
        // Limp as while grabbed: no stand-up is scheduled until let go.
        for (int i = 0; i < kBots; ++i) {
            if (i < kLimpBots) found[static_cast<size_t>(i)]->CallRagdoll(true);
            else found[static_cast<size_t>(i)]->GetComponent<BotStates>()->Stop(States::Walk);
            _bots.emplace_back(found[static_cast<size_t>(i)]);
        }
        _weapon = w.FindObjectOfType<AbstractWeapon>();
        if (!_weapon) return (why = "the player holds no weapon"), false;
        _weapon->OnShoot.Add(this, [this](eng::Vector3, eng::Quaternion) { ++_shots; });

        // The reward cooldown, as after a watched ad: a minute, longer than the measured frames.
        eng::GameObject* ads = w.CreateObject("AdsInit");
        _ads = ads->AddComponent<AdsInit>();
        _game.Frame();
        _ads->HandleUserEarnedReward();

        // Extension point, the carried bot: once the grab guns are in the game, the player's grab
        // gun takes the first limp bot here and carries it for the whole run.
        // Extension point, build mode: the build-mode entry point is found here (BuildingController)
        // and entered and left by Frame() below.

        _game.Frames(120);  // settle into stride, the first shots fired
        return true;
    }

    // One frame of play at `frame` (counted from the first measured frame).
    void Frame(int64_t frame) {
        bench_player::SquareWalkKeys(frame, kWalkSide);
        // Bursts: the fire key held a quarter second of every second.
        if (frame % 60 == 0) eng::input::PressKey(eng::input::Key::LeftCtrl, true);
        if (frame % 60 == 15) eng::input::PressKey(eng::input::Key::LeftCtrl, false);
        // Held limp: a limb's knock on the ground asks for a stand-up; holding drops that request.
        for (int i = 0; i < kLimpBots && i < static_cast<int>(_bots.size()); ++i)
            if (BotBehaviour* b = _bots[static_cast<size_t>(i)].Get(); b && !b->IsActive) b->CancelInvoke("ReturnDelayed");
        // Extension point, explosions: one a second, once explosives exist, e.g.
        //   if (frame % 60 == 30) spawn the explosion template a few metres beside the player's path.
        // Extension point, build mode: entered at frame 600 and left at frame 900 of every 1,200.
        _game.Frame();
        if (frame % 60 == 59) CountWalking();
    }

    // Once a second: how many of the walking bots are on the move (some wait their turn at the
    // attention points at any moment).
    void CountWalking() {
        for (size_t i = kLimpBots; i < _bots.size(); ++i) {
            BotBehaviour* b = _bots[i].Get();
            eng::NavMeshAgent* a = b ? b->GetComponent<BotMovement>()->Agent() : nullptr;
            _walkingSamples += a && b->IsActive && eng::Magnitude(a->Velocity()) > 0.3f;
            ++_walkerSamples;
        }
    }

    // Why the scene no longer measures what it claims, or empty.
    std::string Check() const {
        int limp = 0, present = 0;
        for (size_t i = 0; i < _bots.size(); ++i) {
            BotBehaviour* b = _bots[i].Get();
            if (!b) continue;
            ++present;
            if (static_cast<int>(i) < kLimpBots) limp += !b->IsActive;
        }
        int props = 0;
        _game.engine->world().ForEachObject([&](const eng::GameObject& o) {
            props += o.Name() == "Prop" && o.transform().Position().y > -5.0f;
        });
        if (present != kBots) return "bots are missing";
        if (limp != kLimpBots) return "the limp bots got up";
        if (_walkingSamples * 3 < _walkerSamples) return "the walking bots stand still";
        if (props != kProps) return "props are missing or fell out of the world";
        if (_shots == 0) return "no shot was fired";
        // Standing on the ground and alive; the body's state may be aiming, not walking.
        if (!_game.OnTheGround() || !_game.mover->animState.onGround || !_game.balance->IsStanding() ||
            _game.puppet->State() != eng::PuppetState::Alive)
            return "the player left the ground or fell";
        if (AdsInit::IsRewardedAvailable()) return "the ad cooldown is not running";
        return "";
    }

    int Shots() const { return _shots; }
    double WalkingShare() const { return _walkerSamples ? double(_walkingSamples) / _walkerSamples : 0.0; }
    void Release() { bench_player::ReleaseWalkKeys(); eng::input::PressKey(eng::input::Key::LeftCtrl, false); }
    ~BusyScene() {
        if (_weapon && eng::IsAlive(_weapon)) _weapon->OnShoot.Remove(this);
        AdsInit::ResetStatics();
        BotLimiter::Clear();
    }

private:
    GameSceneRig _game;
    std::vector<eng::Ref<BotBehaviour>> _bots;
    AbstractWeapon* _weapon = nullptr;
    AdsInit* _ads = nullptr;
    int _shots = 0;
    int _walkingSamples = 0, _walkerSamples = 0;
};

void BM_BusyGameScene(benchmark::State& state) {
    BusyScene scene;
    std::string why;
    if (!scene.Setup(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<double> ms;
    ms.reserve(kMeasuredFrames);
    size_t allocs = 0;
    int64_t frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kMeasuredFrames; ++i, ++frame) {
            const size_t before = bench_support::Allocations();
            const auto t0 = std::chrono::steady_clock::now();
            scene.Frame(frame);
            const auto t1 = std::chrono::steady_clock::now();
            allocs += bench_support::Allocations() - before;
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
    }
    scene.Release();
    if (std::string bad = scene.Check(); !bad.empty()) {
        state.SkipWithError((bad + ": the bench no longer measures the busy scene").c_str());
        return;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(ms.size());
    state.counters["shots"] = scene.Shots();
    state.counters["walking"] = scene.WalkingShare();
    state.SetItemsProcessed(static_cast<int64_t>(ms.size()));
}
// One iteration is the 2,000 measured frames.
BENCHMARK(BM_BusyGameScene)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
