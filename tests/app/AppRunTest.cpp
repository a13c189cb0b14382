// The game binary as a player starts it: options refused or explained, an interrupted headless run
// quitting cleanly, and a broken install stopping at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/CursorRelease.h"
#include "app/Monkey.h"
#include "engine/core/Json.h"

// POSIX leaves the declaration of environ to the program. GameRun walks it to give the child a
// copy of the test's own environment with a few entries replaced.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The generator is static and seeded once per process, so repeated calls with the same `what`
// still get different directories. The caller owns the directory and removes it.
fs::path FreshDir(const char* what) {
    static std::mt19937_64 rng(std::random_device{}());
    fs::path p = fs::temp_directory_path() / (std::string("game-app-") + what + "-" + std::to_string(rng()));
    fs::create_directories(p);
    return p;
}

// A file that can't be opened reads as an empty string instead of failing, so the output files can
// be polled while a run is going on. A caller that compares contents has to rule out empty text
// itself.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// One run of the game with its output in files; `env` entries are added to the environment.
class GameRun {
public:
    // Starts the game at once, so a GameRun stands for one process from construction to
    // destruction. `args` leaves out the program name, which is put in front here; an `env` entry
    // has the form NAME=value.
    GameRun(std::vector<std::string> args, std::vector<std::string> env = {}) : _dir(FreshDir("run")) {
        std::vector<std::string> all = {GAME_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // argv holds bare pointers into the strings of `all`, so that vector must be complete
        // before this loop and stay unchanged until the spawn. The same goes for `envs` and envp
        // below. Both arrays end with the null pointer that posix_spawn expects.
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envs = env;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            bool replaced = false;
            // Compares names up to and including the '='. With the override "GAME_ASSETS=/tmp/x"
            // the '=' is at 11, so 12 characters are compared: an inherited "GAME_ASSETS=/y" is
            // dropped, while "GAME_ASSETS_X=/y" differs at the last of them and is kept. Dropping
            // the old entry leaves the child one value per overridden name.
            for (const std::string& o : env)
                replaced = replaced || entry.compare(0, o.find('=') + 1, o, 0, o.find('=') + 1) == 0;
            if (!replaced) envs.push_back(entry);
        }
        std::vector<char*> envp;
        for (auto& e : envs) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // Output goes to files and not pipes: a child that prints a lot can't block on a full
        // pipe, and a test can read what has been written so far while the child still runs.
        posix_spawn_file_actions_addopen(&fa, 1, (_dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, (_dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // posix_spawn returns an error number and 0 on success. On failure _pid has no child
        // behind it, which is why _started is kept apart.
        _started = posix_spawn(&_pid, GAME_BINARY, &fa, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&fa);
    }
    // A test that returns early on a failed ASSERT may leave its child running, so the child is
    // killed and then reaped by Wait before its directory goes. A child already reaped is not
    // signalled, since the system may have given its pid to another process.
    ~GameRun() {
        if (_started && !_done) {
            kill(_pid, SIGKILL);
            Wait();
        }
        // The overload taking an error_code reports failure through `ec`, so a directory that
        // can't be removed doesn't throw out of the destructor.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    bool Started() const { return _started; }
    // The exit code; -1 when it did not exit by itself within the time.
    int Wait(std::chrono::seconds limit = 60s) {
        auto end = std::chrono::steady_clock::now() + limit;
        // Polls with WNOHANG and looks at the child before the clock, so even Wait(0s) asks once
        // and can serve as a test for "still running". Once the child is reaped _done stays set
        // and later calls return the kept code, because a pid can be waited for only once.
        while (!_done) {
            int status = 0;
            pid_t r = waitpid(_pid, &status, WNOHANG);
            if (r == _pid) {
                _done = true;
                // Death by a signal also gives -1, the same as running out of time. The kill test
                // below counts on this after SIGKILL.
                _code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            // Giving up leaves the child running and _done unset, so the caller may go on to
            // signal it and wait again.
            if (std::chrono::steady_clock::now() > end) return -1;
            std::this_thread::sleep_for(10ms);
        }
        return _code;
    }
    // Reads the whole stderr file again every 20 ms until `text` turns up. It doesn't watch for
    // the child's exit, so a run that stops without printing the text costs the full limit.
    bool WaitForError(const std::string& text, std::chrono::seconds limit = 60s) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (Err().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    // Needs a run that has started and has not been reaped. With the initial _pid of -1, kill
    // would address every process the user may signal, so the tests assert Started() first.
    void Signal(int sig) { kill(_pid, sig); }
    std::string Out() const { return ReadAll(_dir / "out"); }
    std::string Err() const { return ReadAll(_dir / "err"); }

private:
    fs::path _dir;
    pid_t _pid = -1;
    bool _started = false;
    bool _done = false;
    int _code = -1;
};

// `args` leaves out --headless, which the test adds; `says` is a piece of the message expected on
// stderr.
struct BadArgs {
    std::vector<std::string> args;
    const char* says;
};

// A refused command line exits with 2, while the broken installs further down exit with 1. The
// number cases cover text that parses but isn't finite, a value too large for a double (1e400),
// trailing text (2s) and a negative; the --scene and --boot clash is tried in both orders.
TEST(AppOptions, BadValuesAreRefusedWithTheOptionNamed) {
    const BadArgs cases[] = {
        {{"--seconds", "nan"}, "--seconds needs a number"},
        {{"--seconds", "inf"}, "--seconds needs a number"},
        {{"--seconds", "-inf"}, "--seconds needs a number"},
        {{"--seconds", "1e400"}, "--seconds needs a number"},
        {{"--seconds", ""}, "--seconds needs a number"},
        {{"--seconds", "abc"}, "--seconds needs a number"},
        {{"--seconds", "-1"}, "--seconds needs a number"},
        {{"--seconds", "2s"}, "--seconds needs a number"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--scene", "GameScene", "--boot", "phone"}, "--scene and --boot cannot be used together"},
        {{"--boot", "desktop", "--scene", "GameScene"}, "--scene and --boot cannot be used together"},
        {{"--scene", ""}, "--scene needs a scene name"},
        {{"--seed", ""}, "--seed needs a whole number"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "99999999999999999999999"}, "--seed needs a whole number"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--monkey"}, "--monkey needs a value"},
        {{"--monkey", "x"}, "--monkey needs a whole number"},
        {{"--monkey", "-3"}, "--monkey needs a whole number"},
        {{"--monkey", "3", "--screenshot", "a.png"}, "--monkey and --screenshot cannot be used together"},
    };
    for (const BadArgs& c : cases) {
        std::vector<std::string> args = c.args;
        // --headless goes in front so that a lone "--seconds" or "--monkey" stays the last
        // argument. Put behind, it would stand where the missing value belongs and the "needs a
        // value" cases would test something else.
        args.insert(args.begin(), "--headless");
        GameRun run(args);
        ASSERT_TRUE(run.Started());
        // If an option were wrongly accepted without a time limit, the headless run would go on
        // until Wait gives up with -1, which fails here too.
        EXPECT_EQ(run.Wait(), 2) << c.says;
        EXPECT_NE(run.Err().find(c.says), std::string::npos) << run.Err();
    }
}

// Zero is a valid limit: the run still ends with exit code 0 and prints its "frames=" summary.
// Fractions and exponent notation are taken as well. Each run gets its own data directory, so none
// starts from what another has saved.
TEST(AppOptions, GoodSecondsAreTaken) {
    for (const char* s : {"0", "0.05", "1e-3"}) {
        fs::path data = FreshDir("data");
        GameRun run({"--headless", "--seconds", s, "--data-dir", data.string()});
        EXPECT_EQ(run.Wait(), 0) << s << run.Err();
        EXPECT_NE(run.Out().find("frames="), std::string::npos) << s;
        fs::remove_all(data);
    }
}

// --help lists every option, and the README's table names each of them.
TEST(AppOptions, HelpListsEveryOptionAndTheReadmeToo) {
    GameRun run({"--help"});
    ASSERT_EQ(run.Wait(), 0);
    std::string help = run.Out();
    std::string readme = ReadAll(fs::path(SOURCE_DIR) / "README.md");
    // This list is kept by hand, so a new option has to be added here before the test can notice
    // that it is missing from the help or the README.
    const char* options[] = {"--headless", "--seconds",  "--boot", "--scene",    "--input-script", "--dump-scene",
                             "--screenshot", "--fullscreen", "--seed", "--data-dir", "--monkey", "--help"};
    for (const char* o : options) {
        EXPECT_NE(help.find(o), std::string::npos) << o;
        // Only the opening backtick is part of the search, so a README entry that goes on with a
        // value after the option name inside the same code span still matches.
        EXPECT_NE(readme.find(std::string("`") + o), std::string::npos) << o << " is not in the README";
    }
    EXPECT_NE(help.find("Quit"), std::string::npos);
}

// With no display and no time limit the game runs until interrupted; SIGTERM and SIGINT end it
// like a quit: exit 0, the summary line, and the preferences on disk.
TEST(AppHeadless, AnInterruptEndsTheRunCleanly) {
    for (int sig : {SIGTERM, SIGINT}) {
        fs::path data = FreshDir("data");
        GameRun run({"--headless", "--data-dir", data.string()});
        ASSERT_TRUE(run.Started());
        // The signal must reach a game that is up, so the test waits for the scene's log line and
        // then leaves it 200 ms more to run.
        ASSERT_TRUE(run.WaitForError("Scene GameScene loaded")) << run.Err();
        std::this_thread::sleep_for(200ms);
        // Wait(0s) giving -1 shows that the process is still alive without a time limit. Without
        // this check, a game that had quit on its own with 0 would pass as one ended by the
        // signal.
        EXPECT_EQ(run.Wait(0s), -1) << "ended by itself";
        run.Signal(sig);
        EXPECT_EQ(run.Wait(30s), 0) << sig << run.Err();
        EXPECT_NE(run.Out().find("frames="), std::string::npos) << run.Out();
        EXPECT_NE(run.Out().find("errors=0"), std::string::npos) << run.Out();
        // The file is found by "prefs" in its name; it must not be empty and must contain the text
        // "fpDate". That shows real content reached the disk, not just that a file was created.
        bool prefs = false;
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename().string().find("prefs") != std::string::npos && fs::file_size(e.path()) > 0)
                prefs = ReadAll(e.path()).find("fpDate") != std::string::npos;
        EXPECT_TRUE(prefs) << "no preferences written in " << data;
        fs::remove_all(data);
    }
}

// An install missing a built-in resource stops at start with one error naming it.
TEST(AppHeadless, AMissingBuiltInResourceStopsTheGameAtStart) {
    // One file from each of five asset folders, so the start-up check is tried on a scene,
    // settings, a sound, a transition and input controls.
    const char* files[] = {"scenes/GameScene.json", "settings/physics.json", "sounds/step2.wav",
                           "clips/transitions/Jump.json", "input/GameControls.json"};
    for (const char* missing : files) {
        fs::path assets = FreshDir("assets");
        // Each case breaks its own full copy of the assets. ASSETS_DIR is shared by the other
        // tests and must stay whole.
        fs::copy(ASSETS_DIR, assets, fs::copy_options::recursive);
        fs::remove(assets / missing);
        fs::path data = FreshDir("data");
        // GAME_ASSETS points the child at the damaged copy. The limit of 2 seconds lets a run that
        // overlooks the damage end by itself with 0, which then fails the check for 1 without
        // waiting a minute.
        GameRun run({"--headless", "--seconds", "2", "--data-dir", data.string()}, {"GAME_ASSETS=" + assets.string()});
        EXPECT_EQ(run.Wait(), 1) << missing;
        std::string err = run.Err();
        EXPECT_NE(err.find("Built-in resource missing: " + (assets / missing).string()), std::string::npos)
            << missing << "\n" << err;
        // The summary line is printed by runs that get to their end, so its absence shows that the
        // game stopped before playing.
        EXPECT_EQ(run.Out().find("frames="), std::string::npos) << "it ran: " << run.Out();
        fs::remove_all(assets);
        fs::remove_all(data);
    }
}

// A clip named only inside another asset (a blend of run clips) counts too.
TEST(AppHeadless, AMissingNestedClipStopsTheGameAtStart) {
    fs::path assets = FreshDir("assets");
    fs::copy(ASSETS_DIR, assets, fs::copy_options::recursive);
    fs::remove(assets / "clips/Run_F.json");
    fs::path data = FreshDir("data");
    GameRun run({"--headless", "--seconds", "2", "--data-dir", data.string()}, {"GAME_ASSETS=" + assets.string()});
    EXPECT_EQ(run.Wait(), 1);
    std::string err = run.Err();
    // The prefix and the clip's path are searched for separately, which leaves open what stands
    // between them. The missing-file test above wants the two joined.
    EXPECT_NE(err.find("Built-in resource broken: "), std::string::npos) << err;
    EXPECT_NE(err.find((assets / "clips/Run_F.json").string()), std::string::npos) << err;
    fs::remove_all(assets);
    fs::remove_all(data);
}

TEST(AppHeadless, ABrokenSceneStopsTheGameAtStart) {
    fs::path assets = FreshDir("assets");
    fs::copy(ASSETS_DIR, assets, fs::copy_options::recursive);
    // Opening the stream truncates the copied scene, and the temporary closes at the end of the
    // statement, so the cut-off JSON is on disk before the game starts. The file does exist, hence
    // "broken" is expected here and not "missing".
    std::ofstream(assets / "scenes/GameScene.json") << "{\"name\": \"GameScene\", \"objects\": [";
    fs::path data = FreshDir("data");
    GameRun run({"--headless", "--seconds", "2", "--data-dir", data.string()}, {"GAME_ASSETS=" + assets.string()});
    EXPECT_EQ(run.Wait(), 1);
    EXPECT_NE(run.Err().find("Built-in resource broken: " + (assets / "scenes/GameScene.json").string()),
              std::string::npos)
        << run.Err();
    fs::remove_all(assets);
    fs::remove_all(data);
}

// The phone boot offline (the stand-in told the service is missing) still reaches the game.
TEST(AppHeadless, AnOfflinePhoneBootReachesTheGameScene) {
    fs::path data = FreshDir("data");
    // This must be in the data directory before the game starts. The run then has to report that
    // it fell back to the default remote values and still load the scene.
    std::ofstream(data / "sdk.json") << R"({"dependencyStatus": "Missing", "fetchSucceeds": false})";
    GameRun run({"--headless", "--boot", "phone", "--seconds", "3", "--data-dir", data.string()});
    EXPECT_EQ(run.Wait(), 0) << run.Err();
    EXPECT_NE(run.Err().find("Scene GameScene loaded"), std::string::npos) << run.Err();
    EXPECT_NE(run.Err().find("with the default remote values"), std::string::npos) << run.Err();
    fs::remove_all(data);
}

// Escape gives the mouse back in the window even while the game keeps asking for it.
TEST(CursorRelease, EscapeAlwaysGivesTheMouseBack) {
    // Hold takes whether the game wants the mouse and whether the window has focus, and answers
    // whether to hold it. Escape makes it refuse from then on, until a click or until the game
    // stops asking for at least one call.
    CursorRelease r;
    EXPECT_FALSE(r.Hold(false, true));
    EXPECT_TRUE(r.Hold(true, true));
    EXPECT_FALSE(r.Hold(true, false)) << "no focus, no hold";
    r.Escape();
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(r.Hold(true, true)) << "the game asks every frame";
    r.Click();
    EXPECT_TRUE(r.Hold(true, true)) << "a click takes it again";
    r.Escape();
    EXPECT_FALSE(r.Hold(true, true));
    // This call with no request is what ends the refusal, so the next request counts as a new one.
    // Going straight from the line above to the line below would still give false.
    EXPECT_FALSE(r.Hold(false, true));
    EXPECT_TRUE(r.Hold(true, true)) << "a fresh request (F1) takes it again";
}

// The random player: one seed plays one run, so a failing seed replays with the same command.
TEST(AppMonkey, ASeedPlaysTheSameRunAgain) {
    // Plays one seed and returns the scene it ended with as text. The checks are EXPECTs because
    // gtest's ASSERT macros return without a value and can't be used in a function that returns
    // one. The dump is read before its directory is removed.
    auto play = [](const char* seed) {
        fs::path data = FreshDir("data");
        fs::path dump = data / "dump.json";
        GameRun run({"--monkey", seed, "--seconds", "15", "--data-dir", data.string(), "--dump-scene", dump.string()});
        EXPECT_EQ(run.Wait(120s), 0) << run.Out() << run.Err();
        EXPECT_NE(run.Out().find(std::string("monkey: seed ") + seed + " passed"), std::string::npos) << run.Out();
        std::string scene = ReadAll(dump);
        fs::remove_all(data);
        return scene;
    };
    std::string first = play("11");
    // A dump that was never written reads as empty text, and two empty dumps would compare equal,
    // so this has to hold before the comparison means anything.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(play("11"), first) << "the same seed played differently";
    // Guards the check above: if the dump didn't depend on what was played, equal seeds would
    // match without proving a thing.
    EXPECT_NE(play("12"), first) << "another seed played the same";
}

// The last save line a run printed, 0 when none.
int LastSaveWritten(const std::string& out) {
    int last = 0;
    const std::string mark = "monkey: save ";
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1)) {
        // The search includes the line's end, so a line still being written is not counted. With
        // "monkey: save 3 written\nmonkey: save 4 wri" the second mark finds no end and the result
        // stays 3.
        size_t end = out.find(" written\n", at);
        if (end != std::string::npos) last = std::stoi(out.substr(at + mark.size(), end - at - mark.size()));
    }
    return last;
}

// A run killed outright (SIGKILL, no chance to flush) at a random moment leaves the preferences
// file whole, holding at least the save that had completed before the kill, and the next start
// reads it without setting anything aside.
TEST(AppMonkey, AKillAtARandomMomentLeavesTheSavedPreferencesWhole) {
    // A fixed seed gives the same three game seeds and delays on every execution of the test, so a
    // failing round can be repeated.
    std::mt19937_64 rng(20261228);
    for (int round = 0; round < 3; ++round) {
        const std::string seed = std::to_string(rng() % 100000);
        const auto killAfter = std::chrono::milliseconds(rng() % 1500);
        fs::path data = FreshDir("data");
        // Declared outside the block because the run's output files are deleted with `run` at the
        // block's end, while the count is needed for the checks after it.
        int completed = 0;
        {
            // The time limit is far beyond the test's own deadline, so the run should end by the
            // kill alone.
            GameRun run({"--monkey", seed, "--seconds", "100000", "--data-dir", data.string()});
            ASSERT_TRUE(run.Started());
            auto deadline = std::chrono::steady_clock::now() + 120s;
            while (LastSaveWritten(run.Out()) < 3 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(10ms);
            ASSERT_GE(LastSaveWritten(run.Out()), 3) << "seed " << seed << " saved nothing\n" << run.Err();
            std::this_thread::sleep_for(killAfter);
            run.Signal(SIGKILL);
            // Waiting for the process to be gone comes before reading its output: after this
            // nothing can be written to the output or the preferences any more. The expected -1 is
            // the code for death by a signal.
            EXPECT_EQ(run.Wait(30s), -1) << "seed " << seed << ": ended by itself";
            // Counted after the death and not at the third save, so saves finished during the
            // random delay must have survived as well.
            completed = LastSaveWritten(run.Out());
        }
        SCOPED_TRACE("seed " + seed + ", killed " + std::to_string(killAfter.count()) + " ms after the third save");
        // With exceptions turned off, broken JSON gives a discarded value that is no object, so
        // the ASSERT below reports it together with the file's text.
        eng::Json prefs = eng::Json::parse(ReadAll(data / "prefs.json"), nullptr, false);
        ASSERT_TRUE(prefs.is_object()) << ReadAll(data / "prefs.json");
        // Each preference is stored as an object with a single member, the kind mapped to the
        // value, such as {"int": 5}.
        for (auto& item : prefs.items()) EXPECT_TRUE(item.value().is_object() && item.value().size() == 1) << item.key();
        // One saved value by key and kind, or `missing`.
        auto saved = [](const eng::Json& j, const char* key, const char* kind, eng::Json missing) {
            return j.is_object() && j.contains(key) && j[key].is_object() && j[key].contains(kind) ? j[key][kind] : missing;
        };
        const int onDisk = saved(prefs, Monkey::kSaveKey, "int", -1).get<int>();
        // More than `completed` is fine: the kill can fall between writing the file and printing
        // the line, for example with save 5 on disk and 4 as the last one printed.
        EXPECT_GE(onDisk, completed) << "a completed save was lost";
        // The trail text is worked out again from the number on disk. If the two keys came from
        // different saves, the trail would not match its number.
        EXPECT_EQ(saved(prefs, Monkey::kTrailKey, "string", "").get<std::string>(), Monkey::Trail(onDisk)) << "a mixed save";
        EXPECT_EQ(saved(prefs, "fp", "int", -1).get<int>(), 0) << "the game's own keys went missing";

        GameRun next({"--headless", "--seconds", "0.2", "--data-dir", data.string()});
        EXPECT_EQ(next.Wait(), 0) << next.Err();
        EXPECT_EQ(next.Err().find("could not be read"), std::string::npos) << next.Err();
        eng::Json again = eng::Json::parse(ReadAll(data / "prefs.json"), nullptr, false);
        // The next start must also leave the saved count as it found it, not just read the file
        // without complaint.
        EXPECT_EQ(saved(again, Monkey::kSaveKey, "int", -1).get<int>(), onDisk);
        fs::remove_all(data);
    }
}

}  // namespace
