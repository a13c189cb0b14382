/*
 * Builds the engine and drives it one frame at a time. The constructor prepares the clock, seed,
 * folders, log and prefs, then makes the World and hangs the core steps on the frame loop's named
 * slots. RunFrame moves the clocks first, then walks the phases in order, repeating the fixed
 * phase until physics time catches up with game time. Routines, tasks and delayed calls live
 * outside the engine object, so the destructor empties them itself.
 */
#include "engine/core/Engine.h"

#include <chrono>

#include "engine/core/FrameLoop.h"
#include "engine/core/Invoke.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(EngineOptions options) : _options(std::move(options)) {
    g_engine = this;
    Time::Reset();
    if (_options.simulatedRealTime) Time::State().realClock = [this] { return _simulatedReal; };
    Random::Seed(_options.seed);
    MainThread::MarkMainThread();
    if (!_options.assetsDir.empty()) Paths::SetAssetsDir(_options.assetsDir);
    Paths::SetDataDir(_options.dataDir.empty() ? Paths::DefaultDataDir(_options.appName, "GAME_DATA_DIR")
                                               : _options.dataDir);
    if (_options.logFile) Log::OpenFile(Paths::DataPath("log.txt"));
    if (_options.openPrefs) Prefs::Open(Paths::DataPath("prefs.json"));
    // Must come before InstallCoreSteps: SetStep fills only slots that already exist, and a later
    // reset would wipe the functions.
    FrameLoop::ResetToBuiltIn();
    _world = std::make_unique<World>();
    InstallCoreSteps();
}

Engine::~Engine() {
    // Modules hear of the teardown while the World still exists, and are freed only after it, so
    // component destructors run with the modules still alive.
    for (auto& m : _modules) m->BeforeWorldTeardown();
    _world.reset();
    Routines::Clear();
    Tasks::Clear();
    Invokes::Clear();
    _modules.clear();
    if (_options.openPrefs) Prefs::Close();
    if (_options.logFile) Log::CloseFile();
    Time::State().realClock = nullptr;
    Time::State().utcClock = nullptr;
    if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::Get() { return *g_engine; }
Engine* Engine::TryGet() { return g_engine; }

void Engine::InstallCoreSteps() {
    // The steps keep this raw pointer, so they must not run once the World is gone. The order of
    // the calls below doesn't matter; a slot's place in the loop description decides when it runs.
    World* w = _world.get();
    FrameLoop::SetStep(phase::Initialization, "MainThreadQueue", [] { MainThread::Drain(); });
    FrameLoop::SetStep(phase::Initialization, "DelayedDestroys", [w] { w->TickDelayedDestroys(Time::GameTime()); });
    FrameLoop::SetStep(phase::FixedUpdate, "ScriptRunStarts", [w] { w->RunPendingStarts(); });
    FrameLoop::SetStep(phase::FixedUpdate, "ScriptRunPhysicsStep", [w] { w->RunStep(StepKind::Physics); });
    FrameLoop::SetStep(phase::FixedUpdate, "PhysicsStepRoutines", [] {
        Routines::OnPhysicsSimulated();
        Routines::Tick(RoutineTick::AfterPhysicsStep);
    });
    FrameLoop::SetStep(phase::Update, "ScriptRunStarts", [w] { w->RunPendingStarts(); });
    FrameLoop::SetStep(phase::Update, "ScriptRunFrame", [w] { w->RunStep(StepKind::Frame); });
    FrameLoop::SetStep(phase::Update, "FrameRoutines", [] { Routines::Tick(RoutineTick::AfterFrame); });
    FrameLoop::SetStep(phase::Update, "DelayedCalls", [] { Invokes::Tick(); });
    FrameLoop::SetStep(phase::Update, "UpdateTasks", [] { Tasks::Tick(TaskPhase::Update); });
    FrameLoop::SetStep(phase::LateUpdate, "ScriptRunLateFrame", [w] { w->RunStep(StepKind::Late); });
    FrameLoop::SetStep(phase::LateUpdate, "LateUpdateTasks", [] { Tasks::Tick(TaskPhase::LateUpdate); });
    FrameLoop::SetStep(phase::EndOfFrame, "EndOfFrameRoutines", [] { Routines::Tick(RoutineTick::EndOfFrame); });
    FrameLoop::SetStep(phase::EndOfFrame, "DeferredDestroy", [w] { w->FlushDestroyed(); });
    FrameLoop::SetStep(phase::EndOfFrame, "PrefsFlush", [] {
        if (Prefs::Dirty()) Prefs::Flush();
    });
    FrameLoop::SetStep(phase::EndOfFrame, "SceneLoads", [w] { w->ProcessSceneRequests(); });
}

void Engine::RunFrame(float dt) {
    ClockState& c = Time::State();
    if (dt < 0) dt = 0;
    _simulatedReal += dt;
    c.frame++;
    _frames++;
    c.unscaledDelta = dt;
    c.unscaledTime += dt;
    c.realTime = Time::RealTime();
    // A long frame is capped before scaling: with dt 0.5, maxDelta 0.1 and timeScale 0.5, game
    // time moves 0.05 while unscaled time moves the full 0.5.
    c.delta = std::min(dt, c.maxDelta) * c.timeScale;
    c.time += c.delta;
    // Holding the shared pointer keeps the list alive while it is walked, should a step replace
    // the current description.
    std::shared_ptr<const FrameLoopDescription> loop = FrameLoop::CurrentShared();
    for (const FramePhase& ph : loop->phases) {
        if (ph.name == phase::FixedUpdate) {
            // With fixedDelta 0.02, time 0.05 and fixedTime 0, two steps run and 0.01 carries over
            // to the next frame. The small margin keeps rounding from delaying a step that is just
            // due. The scale is read again on each pass, so a step that sets it to 0 stops the
            // catch-up.
            while (c.timeScale > 0 && c.fixedTime + c.fixedDelta <= c.time + 1e-7) {
                c.fixedTime += c.fixedDelta;
                c.inPhysicsStep = true;
                for (const FrameStep& s : ph.steps) RunStep(s);
                c.inPhysicsStep = false;
                _physicsSteps++;
            }
            continue;
        }
        for (const FrameStep& s : ph.steps) RunStep(s);
    }
}

void Engine::RunStep(const FrameStep& s) {
    // Built-in slots start without a function; those still unfilled are skipped.
    if (!s.run) return;
    if (!_stepTimer) {
        s.run();
        return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    s.run();
    _stepTimer(_stepTimerUser, s.name, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
}

}  // namespace eng
