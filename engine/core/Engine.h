#pragma once
// The running engine: clocks, the frame loop, the world and the optional modules (physics,
// input, rendering, audio, animation) that plug their steps into the loop.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace eng {

class Engine;
struct FrameStep;

class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual const char* ModuleName() const = 0;
    virtual void Install(Engine&) {}
    virtual void BeforeWorldTeardown() {}
};

struct EngineOptions {
    std::string appName = "engine-app";
    std::string dataDir;    // empty: the default data folder
    std::string assetsDir;  // empty: the built-in asset folder
    uint64_t seed = 0;
    bool simulatedRealTime = true;  // real time follows the frame deltas (headless, tests)
    bool openPrefs = true;
    bool logFile = true;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet();

    World& world() { return *_world; }
    const EngineOptions& Options() const { return _options; }

    template <class M, class... A>
    M* AddModule(A&&... args) {
        auto m = std::make_unique<M>(std::forward<A>(args)...);
        M* raw = m.get();
        _modules.push_back(std::move(m));
        raw->Install(*this);
        return raw;
    }
    template <class M>
    M* GetModule() const {
        for (auto& m : _modules)
            if (auto* t = dynamic_cast<M*>(m.get())) return t;
        return nullptr;
    }

    // One frame with the given unscaled delta in seconds.
    void RunFrame(float unscaledDelta);
    void RequestQuit() { _quit = true; }
    bool QuitRequested() const { return _quit; }
    uint64_t PhysicsSteps() const { return _physicsSteps; }
    uint64_t Frames() const { return _frames; }
    // Told each frame-loop step's name and wall time in microseconds after it ran (benchmarks
    // split a frame with it); none by default, and then no clock is read.
    using StepTimer = void (*)(void* user, const std::string& step, double micros);
    void SetStepTimer(StepTimer timer, void* user) {
        _stepTimer = timer;
        _stepTimerUser = user;
    }

private:
    void RunStep(const FrameStep& s);
    void InstallCoreSteps();
    EngineOptions _options;
    std::unique_ptr<World> _world;
    std::vector<std::unique_ptr<EngineModule>> _modules;
    bool _quit = false;
    uint64_t _physicsSteps = 0;
    uint64_t _frames = 0;
    StepTimer _stepTimer = nullptr;
    void* _stepTimerUser = nullptr;
    double _simulatedReal = 0;
};

}  // namespace eng
