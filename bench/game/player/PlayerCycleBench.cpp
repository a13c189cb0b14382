// The player in the game scene going round one cycle after another: walk forward 1 s, walk back to
// the start, jump, get knocked over, fall, get up. Time and heap allocations per frame once the
// first cycle has made whatever the cycle needs (the goal is no allocation at all). Each
// iteration is one frame. The run fails unless every cycle walked (a metre or more, on its feet),
// jumped, fell and got up, the cycle kept going round and the player ends on the ground. The timed
// loot drops are off: a new box is not the player's cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include "bench/game/GameSceneRig.h"
#include "bench/support/AllocCounter.h"
#include "game/player/Fall.h"
#include "game/progression/DeployingLootBox.h"

namespace {

using bench_game::GameSceneRig;
using eng::input::Key;

// Drives the cycle one frame at a time and counts the moments it saw.
class Cycle {
public:
    explicit Cycle(GameSceneRig& game) : _game(game) {}

    int cycles = 0;
    int whole = 0;  // cycles that walked, jumped, fell and got up
    int64_t longest = 0;  // frames of the longest cycle

    // Input for the next frame, from what the last frame left.
    void Drive() {
        ++_inPhase;
        ++_inCycle;
        switch (_phase) {
            case Phase::Forward:
                if (_inPhase == 1) _from = _game.BodyPosition();
                Hold(Key::W, true);
                if (_inPhase > 60) {
                    eng::Vector3 moved = _game.BodyPosition() - _from;
                    moved.y = 0;
                    _walked = eng::Magnitude(moved) > kWalked && _game.OnFeet();
                    Next(Phase::Home);
                }
                break;
            case Phase::Home:
                if (WalkHome() || _inPhase > 240) {
                    ReleaseKeys();
                    Next(Phase::Jump);
                }
                break;
            case Phase::Jump:
                if (_inPhase == 1) eng::input::PressKey(Key::Space, true);
                if (_inPhase == 3) eng::input::PressKey(Key::Space, false);
                if (In<Airborne>()) _seen = true;
                if ((_seen && _game.OnFeet() && _inPhase > 10) || _inPhase > 300) {
                    _jumped = _seen;
                    Next(Phase::Knocked);
                }
                break;
            case Phase::Knocked:
                if (_inPhase == 1) _game.balance->LoseBalance();
                if (In<Fall>()) _fell = true;
                if (In<GetUp>()) _seen = true;
                if ((_seen && _game.OnFeet()) || _inPhase > 900) {
                    whole += _walked && _jumped && _fell && _seen;
                    ++cycles;
                    longest = std::max(longest, _inCycle);
                    _inCycle = 0;
                    Next(Phase::Forward);
                }
                break;
        }
    }
    // A whole cycle, for the warm-up.
    void RunOne() {
        const int before = cycles;
        while (cycles == before) {
            Drive();
            _game.Frame();
        }
    }

private:
    enum class Phase { Forward, Home, Jump, Knocked };
    static constexpr float kWalked = 1.0f;  // metres a second of walking covers at the least
    template <class S>
    bool In() const {
        return _game.anim->BodyStateMachine.IsInState<S>();
    }
    // Falls drift the player; walking back toward where it started keeps the cycle on the ground.
    // The keys move the player in the camera's frame.
    // True once there.
    bool WalkHome() {
        const eng::Transform& cam = _game.camera->transform();
        eng::Vector3 home = _game.start - _game.BodyPosition();
        home.y = 0;
        if (eng::Magnitude(home) < 0.3f) return true;
        const float ahead = eng::Dot(home, cam.Forward()), side = eng::Dot(home, cam.Right());
        Hold(Key::W, ahead > 0.2f);
        Hold(Key::S, ahead < -0.2f);
        Hold(Key::D, side > 0.2f);
        Hold(Key::A, side < -0.2f);
        return false;
    }
    void Hold(Key k, bool down) {
        bool& held = _held[static_cast<size_t>(k)];
        if (held != down) eng::input::PressKey(k, down);
        held = down;
    }
    void ReleaseKeys() {
        for (Key k : {Key::W, Key::A, Key::S, Key::D}) Hold(k, false);
    }
    void Next(Phase p) {
        _phase = p;
        _inPhase = 0;
        _seen = _fell = false;
    }

    GameSceneRig& _game;
    Phase _phase = Phase::Forward;
    int64_t _inPhase = 0, _inCycle = 0;
    bool _seen = false, _fell = false, _jumped = false, _walked = false;
    eng::Vector3 _from{0, 0, 0};
    std::array<bool, static_cast<size_t>(Key::Count)> _held{};
};

void BM_PlayerCycleInGameScene(benchmark::State& state) {
    GameSceneRig game;
    if (!game.Complete()) {
        state.SkipWithError("the game scene has no player");
        return;
    }
    // The timed loot drops make a new box now and then: not the player's cost, so they stay off.
    std::vector<DeployingLootBox*> drops;
    game.engine->world().FindObjectsOfType(drops);
    for (DeployingLootBox* d : drops) d->gameObject().SetActive(false);
    game.Frames(60);  // settle
    Cycle cycle(game);
    cycle.RunOne();  // the first time through makes what the cycle needs
    const Cycle warm = cycle;
    size_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        cycle.Drive();
        const size_t before = bench_support::Allocations();
        game.Frame();
        allocs += bench_support::Allocations() - before;
        ++frames;
    }
    bench_game::ReleaseWalkKeys();
    const int cycles = cycle.cycles - warm.cycles;
    if (warm.whole != 1)
        state.SkipWithError("the first cycle missed its walk, jump, fall or get-up");
    else if (cycle.whole - warm.whole != cycles)
        state.SkipWithError("a measured cycle missed its walk, jump, fall or get-up");
    else if (frames > 2 * warm.longest && cycles == 0)
        state.SkipWithError("the cycle stopped going round");
    else if (!game.OnTheGround())
        state.SkipWithError("the player left the ground");
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["allocs"] = static_cast<double>(allocs);
    state.counters["cycles"] = cycles;
    state.counters["frames/cycle"] = static_cast<double>(warm.longest);
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_PlayerCycleInGameScene)->Unit(benchmark::kMicrosecond);

}  // namespace
