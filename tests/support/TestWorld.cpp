/*
 * Gives a test its own engine in its own temporary folder and steps it with frame deltas the test
 * picks. Component registration, log capture and counter resets come before the engine is built;
 * the UTC clock hook goes in after it and reads a member the test can move. Teardown releases the
 * engine before the assets and the folder.
 */
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <random>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {
// Function-local so that it exists by the first AddRegistrar call, which may come from a static
// initialiser in another source file.
std::vector<void (*)()>& Registrars() {
    static std::vector<void (*)()> r;
    return r;
}
}  // namespace

void AddRegistrar(void (*fn)()) { Registrars().push_back(fn); }

// Runs again for each TestWorld, so a registered function has to tolerate repeated calls.
void RegisterAllComponents() {
    for (auto fn : Registrars()) fn();
}

static std::string FreshDir() {
    static std::mt19937_64 rng(std::random_device{}());
    fs::path p = fs::temp_directory_path() / ("game-test-" + std::to_string(rng()));
    fs::create_directories(p);
    return p.string();
}

TestWorld::TestWorld(uint64_t seed, bool openPrefs) {
    RegisterAllComponents();
    _dataDir = FreshDir();
    eng::EngineOptions o;
    o.appName = "game-tests";
    o.dataDir = _dataDir;
    o.seed = seed;
    o.openPrefs = openPrefs;
    o.logFile = false;
    eng::Log::SetEcho(false);
    eng::Log::ResetCounts();
    eng::Log::Capture(true);
    eng::Log::ClearCaptured();
    _engine = std::make_unique<eng::Engine>(o);
    // A fixed start, 20440 days past the clock's epoch, the same on each run.
    _utc = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 56);
    eng::Time::State().utcClock = [this] { return _utc; };
}

TestWorld::~TestWorld() {
    _engine.reset();
    eng::Assets::Clear();
    eng::Log::Capture(false);
    // The error_code overload keeps a failed delete from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(_dataDir, ec);
}

void TestWorld::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) _engine->RunFrame(dt);
}

void TestWorld::StepSeconds(float seconds, float dt) {
    double start = eng::Time::GameTime();
    // Ends the loop after a million frames if the game clock stands still; the 1e-6 below absorbs
    // rounding that would cost an extra frame.
    int guard = 0;
    while (eng::Time::GameTime() - start + 1e-6 < seconds && guard++ < 1000000) _engine->RunFrame(dt);
}

eng::GameObject* TestWorld::Create(const std::string& name, eng::GameObject* parent) {
    eng::GameObject* g = world().CreateObject(name);
    if (parent) g->transform().SetParent(&parent->transform(), false);
    return g;
}

eng::Scene* TestWorld::LoadSceneText(const std::string& json, const std::string& label) {
    eng::Scene* s = world().CreateScene(label);
    eng::SceneLoader loader(world());
    loader.LoadFromJson(eng::Json::parse(json), label, s);
    return s;
}

// The first match in visiting order is kept; null when no live scene holds the name.
eng::GameObject* TestWorld::FindInScene(const std::string& name) {
    eng::GameObject* found = nullptr;
    world().ForEachObject([&](eng::GameObject& g) {
        if (!found && g.Name() == name && g.GetScene() && g.GetScene()->IsLive()) found = &g;
    });
    return found;
}

void TestWorld::SetUtcNow(std::chrono::system_clock::time_point t) { _utc = t; }

}  // namespace testing_support
