#pragma once
// Plugs the physics world into the frame loop: transforms are read before each simulation,
// bodies write their poses back after it, then contacts and triggers are delivered.
// Also loads the layer names, collision matrix and gravity from assets/settings/physics.json.
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace eng {

class PhysicsWorld;

class PhysicsModule : public EngineModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;
    const char* ModuleName() const override { return "Physics"; }
    void Install(Engine& engine) override;
    void BeforeWorldTeardown() override;

    PhysicsWorld& world() { return *_world; }
    // Reads a settings file; false (with a log line naming the file) when it is missing or bad.
    static bool LoadSettings(const std::string& path);

private:
    std::unique_ptr<PhysicsWorld> _world;
};

// Makes the physics component types known to scene files.
void RegisterPhysicsComponents();

}  // namespace eng
