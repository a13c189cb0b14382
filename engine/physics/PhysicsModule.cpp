/*
 * Sets up physics for the engine and hooks it into the frame loop. Install registers the component
 * types, resets the settings and overlays the settings file if there is one, then creates the
 * world and adds its steps. In the fixed update, simulation is registered ahead of contact
 * processing; interpolation goes into the per-frame update.
 */
#include "engine/physics/PhysicsModule.h"

#include <filesystem>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TrajectoryPrediction.h"

namespace eng {

void RegisterPhysicsComponents() {
    TypeOf<Rigidbody>();
    TypeOf<BoxCollider>();
    TypeOf<SphereCollider>();
    TypeOf<CapsuleCollider>();
    TypeOf<MeshCollider>();
    TypeOf<ConeTwistJoint>();
    TypeOf<FixedJoint>();
    TypeOf<HingeJoint>();
    TypeOf<PhysicMaterial>();
    TypeOf<TrajectoryPrediction>();
}

PhysicsModule::PhysicsModule() = default;
PhysicsModule::~PhysicsModule() = default;

bool PhysicsModule::LoadSettings(const std::string& path) {
    std::string text;
    if (!Paths::ReadFile(path, text)) {
        Log::Error("Physics settings {}: file not found or unreadable; using the defaults", path);
        return false;
    }
    try {
        // Parsing and applying share the try block, so a failure in either is logged and reported
        // as false.
        PhysicsSettings::Get().Apply(Json::parse(text));
    } catch (const std::exception& e) {
        Log::Error("Physics settings {}: {}; using the defaults", path, e.what());
        return false;
    }
    return true;
}

void PhysicsModule::Install(Engine&) {
    RegisterPhysicsComponents();
    PhysicsSettings::Get().Reset();
    std::string path = Paths::AssetPath("settings/physics.json");
    if (std::filesystem::exists(path)) LoadSettings(path);
    _world = std::make_unique<PhysicsWorld>();
    // The steps capture this plain pointer, so they may run only while the module still owns the
    // world.
    PhysicsWorld* w = _world.get();
    FrameLoop::SetStep(phase::FixedUpdate, "PhysicsSimulate", [w] { w->Simulate(Time::DeltaTime()); });
    FrameLoop::SetStep(phase::FixedUpdate, "PhysicsContacts", [w] { w->ProcessContacts(); });
    // Interpolated bodies are placed before the per-frame steps read them.
    FrameLoop::InsertStep(phase::Update, {"PhysicsInterpolation", [w] { w->Interpolate(); }}, "ScriptRunStarts");
}

void PhysicsModule::BeforeWorldTeardown() {
    // Objects unregister as the world tears down; the Bullet world goes last, with the module.
}

}  // namespace eng
