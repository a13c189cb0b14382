// The busy game scene, stepped headless at 60 Hz on one thread: the player walking a square with
// the tool gun's beam held on a bot it carries by a limb, 10 bots (the carried one and 2 more
// held limp, the rest walking), 50 loose props, a barrel set off every second beside the path
// (taken from its pool, back in it a second later), build mode entered from the build panel,
// its ghost riding the aim, and cancelled every few seconds, and the rewarded-ad cooldown
// running. Reports the median and 99th-percentile frame time over 2,000 frames and the heap
// allocations per steady frame (counted at the malloc level), after a warm-up that pays the
// first-time costs (a build cycle, the scorch marks up to their cap). Goals: median <= 1 ms,
// p99 <= 3 ms, no allocation. The run fails unless the scene still does what it claims: every
// bot and prop there, the limp ones limp, the others on the move (a third of the time at least:
// they wait their turn at the attention points), the bot held in every frame, one blast a
// second, every build stretch entered and left with the ghost on the aim, the player on its
// feet on the ground, the cooldown still counting.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/game/GameSceneRig.h"
#include "bench/support/AllocCounter.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsInit.h"
#include "game/arsenal/AbstractGrabGun.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotLimiter.h"
#include "game/bots/BotMovement.h"
#include "game/bots/BotRagdoll.h"
#include "game/bots/BotRagdollPart.h"
#include "game/bots/BotStates.h"
#include "game/building/BuildingAimTarget.h"
#include "game/building/BuildingController.h"
#include "game/building/BuildingCreator.h"
#include "game/building/BuildingPivot.h"
#include "game/core/damage/Explosible.h"
#include "game/core/damage/Health.h"
#include "game/core/damage/ImpulseDamageReceiver.h"
#include "game/player/UserControlThirdPerson.h"
#include "game/player/WeaponController.h"

namespace {

using bench_game::GameSceneRig;

constexpr int kBots = 10;
constexpr int kLimpBots = 3;  // the carried one first
constexpr int kProps = 50;
// The yard is live (bots shoot, limp bots stand up under props): one or two props may be flung off
// the ground in a run, and the scene is still as busy.
constexpr int kPropsKept = 45;
constexpr int kMeasuredFrames = 2000;
constexpr int kWalkSide = 120;    // frames per side of the player's square
constexpr int kBlastEvery = 60;   // a barrel a second
// The warm-up's extra barrels: enough to pass the scorch marks' cap, and over a second before the
// measurement so the last of them are back in the pool by then.
constexpr int kWarmBlastEvery = 8, kWarmBlastsUntil = 150;
constexpr int kBuildCycle = 250;  // build mode entered at frame 50 and left at frame 200 of every 250
constexpr int kBuildEnter = 50, kBuildLeave = 200;
// Right of the player's square and clear of the bots' paths to the yard: the 5 m blast reaches
// neither the player, the props nor a bot.
const eng::Vector3 kBarrelAt{14, 0.5f, -3};

class BusyScene {
public:
    BusyScene() : _game(kProps) {}

    // False with `why` when the scene could not be made busy as claimed.
    bool Setup(std::string& why) {
        if (!_game.Complete()) return (why = "the game scene has no player"), false;
        eng::World& w = _game.engine->world();
        eng::GameObject* player = UserControlThirdPerson::Player ? &UserControlThirdPerson::Player->gameObject() : nullptr;
        _slot = player ? player->GetComponent<WeaponController>() : nullptr;
        _playerHealth = player ? player->GetComponent<Health>() : nullptr;
        if (!_slot || !_playerHealth) return (why = "the player has no weapon slot or health"), false;
        // The scene's own five in the yard, five more beside them; the first of those 4 m ahead of
        // the player, for the tool gun.
        eng::GameObject* bot = w.LoadTemplate("templates/HumanoidBot.json");
        std::vector<BotBehaviour*> found;
        w.FindObjectsOfType(found);
        for (int i = static_cast<int>(found.size()); i < kBots; ++i) {
            const bool ahead = _carried == nullptr;
            const eng::Vector3 at = ahead ? eng::Vector3{0, 0, 4} : eng::Vector3{-8.0f + static_cast<float>(i) * 1.6f, 0, -16.0f};
            eng::GameObject* b = w.Instantiate(bot, at, eng::QuatIdentity());
            if (ahead) {
                _carried = b->GetComponent<BotBehaviour>();
                _carriedRagdoll = b->GetComponentInChildren<BotRagdoll>(true);
            }
        }
        if (!_carried) return (why = "the scene already holds all the bots"), false;
        // The bots must live through the blasts and the carrying to limp and walk as measured: their
        // limbs still hear every contact, but no impact damage reaches their health.
        std::vector<BotBehaviour*> all;
        w.FindObjectsOfType(all);
        for (BotBehaviour* b : all) {
            std::vector<ImpulseDamageReceiver*> receivers;
            b->GetComponentsInChildren(receivers, true);
            for (ImpulseDamageReceiver* r : receivers) r->_helath = nullptr;
        }
        // Seeded once the bots are made (each draws its gun), so their walks keep clear of the blasts.
        eng::Random::Seed(12);
        // The view levelled (a drag of the right mouse button), then the fire key held until the
        // beam catches the bot; held from then on.
        _game.Frames(10);
        eng::input::PressMouse(eng::input::MouseButton::Right, true);
        _game.Frame();
        for (int i = 0; i < 20; ++i) {
            eng::input::MoveMouseBy({0, 50.0f / 20.0f});
            _game.Frame();
        }
        eng::input::PressMouse(eng::input::MouseButton::Right, false);
        eng::input::PressKey(eng::input::Key::LeftCtrl, true);
        for (int i = 0; i < 180 && !Holding(); ++i) _game.Frame();
        if (!Holding()) return (why = "the tool gun never caught the bot ahead"), false;

        _game.Frames(30);
        found.clear();
        w.FindObjectsOfType(found);
        if (static_cast<int>(found.size()) != kBots) return (why = "the scene holds the wrong number of bots"), false;
        // Two more limp as while grabbed (no stand-up is scheduled until let go), the rest walking.
        _bots.emplace_back(_carried.Get());
        for (BotBehaviour* b : found) {
            if (b == _carried.Get()) continue;
            if (static_cast<int>(_bots.size()) < kLimpBots) b->CallRagdoll(true);
            else b->GetComponent<BotStates>()->Stop(States::Walk);
            _bots.emplace_back(b);
        }

        // The reward cooldown, as after a watched ad: a minute, longer than the measured frames.
        eng::GameObject* ads = w.CreateObject("AdsInit");
        _ads = ads->AddComponent<AdsInit>();
        _game.Frame();
        _ads->HandleUserEarnedReward();

        // The barrels come from their pool: two are out at most (each goes back a second after
        // its blast).
        _barrel = w.LoadTemplate("templates/Barrel.json");
        if (!_barrel) return (why = "no barrel template"), false;
        eng::ObjectPool::Warm(_barrel, 3);

        // Build mode through its panel: the crate button selects, the cancel button leaves.
        _creator = BuildingController::CreatorS();
        _pivot = BuildingController::Instance ? BuildingController::Instance->BuildingPivot.Get() : nullptr;
        BuildingAimTarget* aim = w.FindObjectOfType<BuildingAimTarget>();
        _aim = aim ? &aim->transform() : nullptr;
        eng::GameObject* select = Find("CrateButton");
        eng::GameObject* cancel = Find("CancelButton");
        _select = select ? select->GetComponent<eng::ui::Button>() : nullptr;
        _cancel = cancel ? cancel->GetComponent<eng::ui::Button>() : nullptr;
        if (!_creator || !_pivot || !_aim || !_select || !_cancel) return (why = "build mode is not in the scene"), false;

        _game.Frames(120);  // settle into stride with the bot in tow
        return true;
    }

    // First-time costs, before the measurement: one whole build cycle played as measured, with
    // barrels every few frames on top at first, so the scorch marks reach their cap and the pool
    // its size; the ad network starts within it too. Returns the next frame to play.
    int64_t WarmUp() {
        int64_t frame = 0;
        for (; frame < kBuildCycle; ++frame) {
            if (frame < kWarmBlastsUntil && frame % kWarmBlastEvery == 0 && frame % kBlastEvery != kBlastEvery / 2) Blast();
            Frame(frame);
        }
        return frame;
    }

    // One frame of play at `frame`: the input a player gives, then the frame. Measured.
    void Frame(int64_t frame) {
        bench_game::SquareWalkKeys(frame, kWalkSide);
        // Held limp: a limb's knock on the ground asks for a stand-up; holding drops that request.
        for (int i = 1; i < kLimpBots && i < static_cast<int>(_bots.size()); ++i)
            if (BotBehaviour* b = _bots[static_cast<size_t>(i)].Get(); b && !b->IsActive) b->CancelInvoke("ReturnDelayed");
        if (frame % kBlastEvery == kBlastEvery / 2) Blast();
        const int64_t inCycle = frame % kBuildCycle;
        if (inCycle == kBuildEnter) _select->Press();
        if (inCycle == kBuildLeave) _cancel->Press();
        _game.Frame();
    }

    // A barrel from the pool, set off at once by a shot's worth of damage from the player.
    void Blast() {
        eng::GameObject* b = eng::ObjectPool::Take(_barrel, kBarrelAt, eng::QuatIdentity());
        _lastBarrel = b ? b->GetComponent<Explosible>() : nullptr;
        if (Explosible* e = _lastBarrel.Get()) {
            e->Owner = _playerHealth;
            if (Health* h = e->_health.Get()) {
                h->SetDamageSourceHealth(_playerHealth);
                h->ApplyDamage(h->HP);
            }
        }
    }

    // What the frame left, looked at outside the measurement.
    void Observe(int64_t frame) {
        _heldFrames += Holding();
        ++_frames;
        if (frame % kBlastEvery == kBlastEvery / 2) {
            ++_barrelsTaken;
            if (Explosible* e = _lastBarrel.Get(); e && e->IsExploded()) ++_blasts;
        }
        const int64_t inCycle = frame % kBuildCycle;
        if (inCycle == kBuildEnter) {
            ++_stretches;
            _entered += _creator->Preview() != nullptr;
            _ghostFrom = _pivot->transform().Position();
        }
        // The cursor eases toward the aim, so it trails for a moment when the aim jumps (a bot
        // walks through the ray) and flies in from where it was last: it must be on the aim for at
        // least half the stretch.
        if (inCycle > kBuildEnter && inCycle < kBuildLeave && _stretches > _checkedStretches) {
            ++_stretchFrames;
            _nearFrames += eng::Distance(_pivot->transform().Position(), _aim->Position()) < 0.5f;
        }
        if (inCycle == kBuildLeave - 1 && _stretches > _checkedStretches) {
            ++_checkedStretches;
            // The ghost rides the build cursor, the cursor follows the aim as the player walks.
            const eng::Vector3 at = _pivot->transform().Position();
            const BuildableObject* ghost = _creator->Preview();
            _ghostOnAim += ghost && _nearFrames * 2 >= _stretchFrames && eng::Distance(at, _ghostFrom) > 0.5f &&
                           eng::Distance(ghost->transform().Position(), at) < 0.01f;
            _nearFrames = _stretchFrames = 0;
        }
        if (inCycle == kBuildLeave && _stretches > _leaves) {
            ++_leaves;
            _left += _creator->Preview() == nullptr && _creator->Prefab() == nullptr;
        }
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
        if (props < kPropsKept) return "props are missing or fell out of the world";
        if (_heldFrames != _frames) return "the tool gun let the bot go";
        if (_barrelsTaken < kMeasuredFrames / kBlastEvery || _blasts != _barrelsTaken) return "a barrel a second did not go off";
        // Each stretch that began in the measured frames and ended there too.
        const int cycles = _leaves;
        if (cycles < kMeasuredFrames / kBuildCycle - 1 || _entered < cycles || _left != cycles)
            return "build mode was not entered and left every cycle";
        if (_ghostOnAim != cycles)
            return "the build ghost did not follow the aim in " + std::to_string(cycles - _ghostOnAim) + " of " + std::to_string(cycles) + " stretches";
        // Standing on the ground and alive; the body's state may be aiming, not walking.
        if (!_game.OnTheGround() || !_game.mover->animState.onGround || !_game.balance->IsStanding() ||
            _game.puppet->State() != eng::PuppetState::Alive)
            return "the player left the ground or fell";
        if (AdsInit::IsRewardedAvailable()) return "the ad cooldown is not running";
        return "";
    }

    int Blasts() const { return _blasts; }
    int BuildStretches() const { return _left; }
    double WalkingShare() const { return _walkerSamples ? double(_walkingSamples) / _walkerSamples : 0.0; }
    void Release() { bench_game::ReleaseWalkKeys(); eng::input::PressKey(eng::input::Key::LeftCtrl, false); }
    ~BusyScene() {
        AdsInit::ResetStatics();
        BotLimiter::Clear();
    }

private:
    // By name among the live scene's objects (templates hold objects of the same names).
    eng::GameObject* Find(const char* name) {
        eng::GameObject* found = nullptr;
        _game.engine->world().ForEachObject([&](eng::GameObject& g) {
            if (!found && g.Name() == name && g.GetScene() && g.GetScene()->IsLive()) found = &g;
        });
        return found;
    }
    // The tool gun holds a limb of the carried bot.
    bool Holding() const {
        auto* gun = dynamic_cast<AbstractGrabGun*>(_slot->Weapon.Get());
        eng::Rigidbody* held = gun ? gun->LinkedBody() : nullptr;
        BotBehaviour* carried = _carried.Get();
        BotRagdollPart* part = held ? held->GetComponent<BotRagdollPart>() : nullptr;
        return part && carried && part->Owner() && part->Owner() == _carriedRagdoll.Get();
    }

    GameSceneRig _game;
    std::vector<eng::Ref<BotBehaviour>> _bots;
    eng::Ref<BotBehaviour> _carried;
    eng::Ref<BotRagdoll> _carriedRagdoll;
    WeaponController* _slot = nullptr;
    Health* _playerHealth = nullptr;
    AdsInit* _ads = nullptr;
    eng::GameObject* _barrel = nullptr;
    eng::Ref<Explosible> _lastBarrel;
    BuildingCreator* _creator = nullptr;
    BuildingPivot* _pivot = nullptr;
    eng::Transform* _aim = nullptr;
    eng::ui::Button* _select = nullptr;
    eng::ui::Button* _cancel = nullptr;
    eng::Vector3 _ghostFrom{0, 0, 0};
    int _heldFrames = 0, _frames = 0;
    int _barrelsTaken = 0, _blasts = 0;
    int _stretches = 0, _checkedStretches = 0, _leaves = 0;  // build stretches begun, looked at, ended
    int _entered = 0, _left = 0, _ghostOnAim = 0;
    int _nearFrames = 0, _stretchFrames = 0;  // frames of the current stretch, and those on the aim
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
    int64_t frame = scene.WarmUp();  // the measured frames go on from there
    for (auto _ : state) {
        for (int i = 0; i < kMeasuredFrames; ++i, ++frame) {
            const size_t before = bench_support::Allocations();
            const auto t0 = std::chrono::steady_clock::now();
            scene.Frame(frame);
            const auto t1 = std::chrono::steady_clock::now();
            allocs += bench_support::Allocations() - before;
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            scene.Observe(frame);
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
    state.counters["blasts"] = scene.Blasts();
    state.counters["build stretches"] = scene.BuildStretches();
    state.counters["walking"] = scene.WalkingShare();
    state.SetItemsProcessed(static_cast<int64_t>(ms.size()));
}
// One iteration is the 2,000 measured frames.
BENCHMARK(BM_BusyGameScene)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
