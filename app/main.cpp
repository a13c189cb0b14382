// The game's executable: boots a scene and runs the frame loop, in a window or headless.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "app/AppConfig.h"
#include "app/AppModules.h"
#include "app/Monkey.h"
#include "app/SoakWatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "game/GameComponents.h"

namespace {
constexpr const char* kAppName = "ragdoll-sandbox";
constexpr const char* kDataEnv = "RAGDOLL_SANDBOX_DATA";
// Each headless frame advances the game by this same step, however long it really took, so the
// machine's speed doesn't alter the game time a frame covers.
constexpr float kHeadlessDelta = 1.0f / 60.0f;

// A variable that is set but empty counts as unset, and either one is enough. This shows only that
// a display is named; opening a window can still fail, which main handles.
bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

// A scene named in the config wins over the boot kind, and any boot other than "phone" gives the
// desktop one.
std::string BootScene(const AppConfig& cfg) {
    if (!cfg.scene.empty()) return cfg.scene;
    return cfg.boot == "phone" ? "PhoneBoot" : "DesktopBoot";
}

// The scenes a run needs from the start: both boots go on to the game scene.
std::vector<std::string> NeededScenes(const AppConfig& cfg) {
    if (!cfg.scene.empty()) return {cfg.scene};
    return {BootScene(cfg), "GameScene"};
}

// Until quit or interrupted, or for --seconds of game frames as fast as they run. An open-ended
// run keeps to the wall clock, as a window would, instead of spinning a core.
void RunHeadless(eng::Engine& engine, const AppConfig& cfg, const std::function<void()>& before = {},
                 const std::function<void()>& after = {}) {
    using Clock = std::chrono::steady_clock;
    // A negative limit marks an open-ended run; a limit of 0 ends before the first frame.
    const double limit = cfg.seconds.value_or(-1.0);
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kHeadlessDelta));
    auto next = Clock::now();
    while (!engine.QuitRequested() && !QuitSignalled()) {
        // The small margin absorbs rounding in the summed frame times: at a limit of 2, a clock
        // reading 1.9999999995 counts as reached instead of costing one more frame.
        if (limit >= 0 && eng::Time::UnscaledTime() + 1e-9 >= limit) break;
        if (before) before();
        engine.RunFrame(kHeadlessDelta);
        if (after) after();
        if (limit < 0) {
            // The deadline moves on from the previous deadline, not from now, so a sleep that
            // overshoots a little shortens the next one and the average rate holds.
            next += frame;
            auto now = Clock::now();
            if (next > now) std::this_thread::sleep_until(next);
            else next = now;  // fell behind: no burst of catch-up frames
        }
    }
}
// The command that plays the same run again in a fresh data folder.
std::string ReplayCommand(int argc, char** argv) {
    // Leaves out --data-dir with its value, since the fresh folder is added at the end.
    // Preferences left by the first run would otherwise be there at the start of the replay.
    std::string cmd = argv[0];
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--data-dir" && i + 1 < argc) {
            ++i;
            continue;
        }
        cmd += ' ';
        cmd += argv[i];
    }
    return cmd + " --data-dir \"$(mktemp -d)\"";
}
}  // namespace

// Exits with 2 for bad arguments, 1 for a failed start, logged errors or a failed monkey run, and
// 0 otherwise.
int main(int argc, char** argv) {
    AppConfig cfg;
    std::string error;
    if (!ParseArgs(argc, argv, cfg, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (cfg.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    InstallQuitSignals();
    RegisterGameComponents();

    bool windowed = !cfg.headless && HasDisplay();
    eng::EngineOptions opts;
    opts.appName = kAppName;
    opts.dataDir = cfg.dataDir.empty() ? eng::Paths::DefaultDataDir(kAppName, kDataEnv) : cfg.dataDir;
    // A seed given outright wins over the monkey's: with 7 given and a monkey seed of 42, the
    // engine gets 7 while the monkey still plays 42.
    opts.seed = cfg.seedGiven ? cfg.seed : cfg.monkey ? cfg.monkeySeed : 0;
    // Done before the engine and its modules are set up, so the settings file is already in the
    // data folder by then.
    if (cfg.monkey) Monkey::WriteAdSettings(cfg.monkeySeed, opts.dataDir);
    opts.simulatedRealTime = !windowed;
    eng::Engine engine(opts);
    InstallModules(engine, cfg, windowed);
    // Comes before the boot scene loads, so a missing resource of a later scene, such as
    // GameScene, ends the run here and not midway.
    if (!CheckBuiltInResources(NeededScenes(cfg), error)) {
        eng::Log::Error("{}", error);
        return 1;
    }

    if (!cfg.inputScript.empty() && !LoadInputScript(cfg.inputScript)) return 1;
    Monkey monkey;
    SoakWatch watch;
    if (cfg.monkey && !monkey.Load(cfg.monkeySeed, eng::Paths::AssetPath("input/GameControls.json"), error)) {
        eng::Log::Error("{}", error);
        return 1;
    }

    std::string boot = BootScene(cfg);
    try {
        engine.world().LoadSceneNow(boot);
    } catch (const std::exception& e) {
        eng::Log::Error("Boot scene {} failed to load: {}", boot, e.what());
        return 1;
    }

    bool ran = false;
    if (windowed) {
        // A false result means no window opened, and the run goes on below as a headless one.
        ran = RunWindowed(engine, cfg);
        if (!ran) eng::Log::Info("No window could be opened; running headless");
    }
    if (!ran) {
        // A screenshot run without the monkey ends after the capture; with the monkey, the random
        // play follows it. The plain loop runs only when neither is asked for.
        if (!cfg.screenshot.empty() && !CaptureOffscreen(engine, cfg)) return 1;
        if (cfg.screenshot.empty() && !cfg.monkey) RunHeadless(engine, cfg);
        if (cfg.monkey)
            RunHeadless(
                engine, cfg, [&] { monkey.BeforeFrame(eng::Time::UnscaledTime()); },
                [&] {
                    monkey.AfterFrame();
                    watch.AfterFrame(engine.world(), eng::Time::UnscaledTime());
                });
    }

    if (!cfg.dumpScene.empty() && !eng::DumpScenesToFile(engine.world(), cfg.dumpScene))
        eng::Log::Error("Could not write the scene dump to {}", cfg.dumpScene);
    // Must come before the verdict, which reads the preferences file back and would report values
    // still held only in memory.
    eng::Prefs::Flush();
    bool monkeyFailed = false;
    if (cfg.monkey) {
        std::vector<std::string> failures = watch.Verdict(engine.world());
        // Logged errors count as a failure of their own, so a run with steady counts and a sound
        // file can still fail and print its replay command.
        if (eng::Log::Errors() > 0) failures.push_back("the log holds " + std::to_string(eng::Log::Errors()) + " error line(s)");
        for (const std::string& f : failures) std::printf("monkey: %s\n", f.c_str());
        std::printf("monkey: seed %llu %s after %.1f s: %zu events, %d saves written; %s\n",
                    static_cast<unsigned long long>(cfg.monkeySeed), failures.empty() ? "passed" : "FAILED",
                    eng::Time::UnscaledTime(), monkey.EventsSent(), monkey.SavesWritten(), watch.Summary().c_str());
        if (!failures.empty()) std::printf("monkey: replay: %s\n", ReplayCommand(argc, argv).c_str());
        monkeyFailed = !failures.empty();
    }
    std::printf("frames=%llu physics_steps=%llu live_objects=%zu warnings=%d errors=%d\n",
                static_cast<unsigned long long>(engine.Frames()),
                static_cast<unsigned long long>(engine.PhysicsSteps()), engine.world().LiveObjectCount(),
                eng::Log::Warnings(), eng::Log::Errors());
    return eng::Log::Errors() > 0 || monkeyFailed ? 1 : 0;
}
