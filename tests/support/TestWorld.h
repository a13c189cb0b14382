#pragma once
// Test fixture support: a fresh engine per test with its own data folder, exact frame deltas,
// injected clocks, and scene loading from strings or the asset folder.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace testing_support {

class TestWorld {
public:
    explicit TestWorld(uint64_t seed = 1, bool openPrefs = true);
    ~TestWorld();

    eng::Engine& engine() { return *_engine; }
    eng::World& world() { return _engine->world(); }

    // Steps whole frames with an exact delta (default: one 60 Hz frame).
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Steps until the game clock has advanced by at least `seconds`.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

    eng::GameObject* Create(const std::string& name = "GameObject", eng::GameObject* parent = nullptr);
    // Loads a scene from JSON text into a new additive scene; throws eng::SceneError on a bad file.
    eng::Scene* LoadSceneText(const std::string& json, const std::string& label = "test-scene.json");
    eng::GameObject* FindInScene(const std::string& name);

    void SetUtcNow(std::chrono::system_clock::time_point t);
    const std::string& DataDir() const { return _dataDir; }

private:
    std::string _dataDir;
    std::unique_ptr<eng::Engine> _engine;
    std::chrono::system_clock::time_point _utc;
};

// Registration functions (engine layers, the game) that every TestWorld runs first; a test
// folder adds its own with a static initialiser: `static bool r = (AddRegistrar(&Fn), true);`.
void AddRegistrar(void (*fn)());
void RegisterAllComponents();

}  // namespace testing_support
