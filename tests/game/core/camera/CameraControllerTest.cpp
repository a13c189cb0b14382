/*
 * Drives CameraController in a small test world with input and physics, checking its orbit angles,
 * its distance from the target and the input map all controllers share. Each camera is built on an
 * inactive object so that activation reads the values the test has set. After that a test either
 * steps the world or calls the look and move methods directly. The input system and the shared map
 * are static and outlive a test, so the fixture clears them. Cameras face +Z, which puts them
 * behind the target at negative z.
 */
#include <gtest/gtest.h>

#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "game/core/camera/CameraController.h"
#include "game/core/input/GameControls.h"
#include "tests/support/TestWorld.h"

using eng::Vector3;

namespace {

struct OrbitFixture : ::testing::Test {
    testing_support::TestWorld tw;
    eng::Transform* target = nullptr;

    OrbitFixture() {
        eng::input::InputSystem::Reset();
        tw.engine().AddModule<eng::input::InputModule>();
        tw.engine().AddModule<eng::PhysicsModule>();
        target = &tw.Create("Target")->transform();
    }
    ~OrbitFixture() override {
        // The map is static too. Left in place, a map enabled by one test would still be enabled
        // in the next, where the mouse is expected to turn nothing.
        CameraController::GameControls.reset();
        eng::input::InputSystem::Reset();
    }

    // An orbit camera at the origin facing +Z, orbiting the target with no pivot offset.
    CameraController* MakeOrbit(int blockingLayers, float originOffset = 0) {
        eng::GameObject* g = tw.Create("Orbit Camera");
        // Activation copies fields such as distance into the running state, so they have to be set
        // before it.
        g->SetActive(false);
        g->AddComponent<eng::Camera>();
        auto* c = g->AddComponent<CameraController>();
        c->target = target;
        c->offset = {0, 0, 0};
        c->blockingLayers = blockingLayers;
        c->blockingOriginOffset = originOffset;
        g->SetActive(true);
        return c;
    }
    // A 10 x 10 wall whose near face is `distance` behind the target.
    void Wall(float distance, int layer = 0) {
        eng::GameObject* g = tw.Create("Wall");
        g->SetLayer(layer);
        // The box is one unit thick, so its centre lies half a unit past the near face: for 4.5
        // the centre is at z = -5.
        g->transform().SetPosition({0, 0, -(distance + 0.5f)});
        g->transform().SetLocalScale({10, 10, 1});
        g->AddComponent<eng::BoxCollider>();
    }
};

TEST_F(OrbitFixture, CreationTakesTheAnglesDistanceAndBuildsOneSharedMap) {
    eng::GameObject* g = tw.Create("Tilted");
    g->transform().SetEulerAngles({30, 45, 0});
    g->SetActive(false);
    auto* c = g->AddComponent<CameraController>();
    c->distance = 7;
    g->SetActive(true);
    // x holds the yaw and y the pitch, crossed against the Euler order: {30, 45, 0} gives x = 45
    // and y = 30.
    EXPECT_NEAR(c->x, 45, 1e-3f);
    EXPECT_NEAR(c->y, 30, 1e-3f);
    EXPECT_FLOAT_EQ(c->distanceTarget, 7);
    ASSERT_NE(CameraController::GameControls, nullptr);
    GameControls* shared = CameraController::GameControls.get();
    MakeOrbit(0);
    EXPECT_EQ(CameraController::GameControls.get(), shared);
    EXPECT_FALSE(shared->Player().enabled());  // no code enables it

    c->SetAngles(eng::Euler(10, 200, 0));
    EXPECT_NEAR(c->x, 200, 1e-3f);
    EXPECT_NEAR(c->y, 10, 1e-3f);
}

// wallLayer is a layer index while blockingLayers is a bit mask: mask 1 matches layer 0, and layer
// 5 would need 32.
struct BlockCase {
    const char* name;
    bool wall;
    int wallLayer;
    int blockingLayers;
    float originOffset;
    float expectDistance;
};
// googletest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

struct OrbitBlocking : OrbitFixture, ::testing::WithParamInterface<BlockCase> {};

TEST_P(OrbitBlocking, SettlesAtTheBlockedDistance) {
    const BlockCase& c = GetParam();
    if (c.wall) Wall(4.5f, c.wallLayer);
    CameraController* orbit = MakeOrbit(c.blockingLayers, c.originOffset);
    // The distance is read only after two simulated seconds, when it has settled.
    tw.StepSeconds(2.0f);
    // Cast hits at 3.5 (sphere of radius 1 against a face 4.5 away); half the radius is kept free.
    EXPECT_NEAR(orbit->distance, c.expectDistance, 1e-2f);
    Vector3 p = orbit->transform().Position();
    EXPECT_NEAR(p.z, -c.expectDistance, 1e-2f);
    EXPECT_NEAR(p.x, 0, 1e-4f);
}

// Without blocking the camera stays at 10. A mask of -1 has every bit set yet turns blocking off,
// so the wall on layer 0 is passed. Starting the cast one unit off the pivot must not shift the
// result: it is 4 both ways.
INSTANTIATE_TEST_SUITE_P(Cases, OrbitBlocking,
                         ::testing::Values(BlockCase{"open_space", false, 0, 1, 0, 10},
                                           BlockCase{"wall_blocks", true, 0, 1, 0, 4},
                                           BlockCase{"cast_from_behind_the_pivot", true, 0, 1, 1, 4},
                                           BlockCase{"all_layers_switch_blocking_off", true, 0, -1, 0, 10},
                                           BlockCase{"wall_on_another_layer", true, 5, 1, 0, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbitFixture, PitchIsClampedToItsLimits) {
    CameraController* orbit = MakeOrbit(0);
    orbit->ApplyLook({0, 10});  // 0 - 10 x 3.5 = -35
    EXPECT_FLOAT_EQ(orbit->y, -20);
    // Pitch subtracts the input: -20 + 40 x 3.5 = 120, cut to 80.
    orbit->ApplyLook({0, -40});
    EXPECT_FLOAT_EQ(orbit->y, 80);
    // Yaw uses the same gain but adds: 0 + 2 x 3.5 = 7.
    orbit->ApplyLook({2, 0});
    EXPECT_FLOAT_EQ(orbit->x, 7);

    orbit->distanceTarget = 30;  // no zoom input, but the wanted distance stays within limits
    orbit->ApplyLook({0, 0});
    EXPECT_FLOAT_EQ(orbit->distanceTarget, 10);
}

TEST_F(OrbitFixture, MouseTurnsTheCameraOnlyOnceItsMapIsEnabled) {
    CameraController* orbit = MakeOrbit(0);
    eng::input::MoveMouseBy({20, 50});
    tw.Step();
    EXPECT_FLOAT_EQ(orbit->x, 0);
    EXPECT_FLOAT_EQ(orbit->y, 0);
    // The cursor lock does not wait for the map: it is on while the map is still disabled.
    EXPECT_TRUE(eng::input::CursorLocked());

    CameraController::GameControls->Enable();
    eng::input::MoveMouseBy({20, 50});  // scaled to (3, 10) by the Mouse binding
    tw.Step();
    // 3 x 3.5 = 10.5. The movement made before Enable is not delivered late, or the yaw would be
    // 21.
    EXPECT_NEAR(orbit->x, 10.5f, 1e-3f);
    EXPECT_FLOAT_EQ(orbit->y, -20);

    orbit->lockCursor = false;
    tw.Step();
    EXPECT_FALSE(eng::input::CursorLocked());
}

TEST_F(OrbitFixture, WithoutAnEnabledCameraNeitherStepRuns) {
    CameraController* orbit = MakeOrbit(0);
    orbit->GetComponent<eng::Camera>()->SetEnabled(false);
    orbit->transform().SetPosition({1, 2, 3});
    orbit->ApplyLook({0, 0});
    // Had this call run, it would have pulled the camera to its orbit behind the target and away
    // from {1, 2, 3}.
    orbit->UpdateTransform(0.1f);
    Vector3 p = orbit->transform().Position();
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.z, 3);
}

TEST_F(OrbitFixture, FixedLateModeMovesOnlyAfterFramesWithAPhysicsStep) {
    CameraController* orbit = MakeOrbit(0);
    orbit->updateMode = UpdateMode::FixedLateUpdate;
    orbit->transform().SetPosition({1, 2, 3});
    tw.Step(1, 0.01f);  // no physics step yet
    EXPECT_FLOAT_EQ(orbit->transform().Position().x, 1);
    tw.Step(1, 0.01f);  // the first physics step falls in this frame
    EXPECT_NEAR(orbit->transform().Position().z, -10, 1e-3f);
    // Both are cleared once the camera has moved, so a later frame without a physics step finds no
    // pending move.
    EXPECT_FALSE(orbit->fixedFrame);
    EXPECT_FLOAT_EQ(orbit->fixedDeltaTime, 0);
}

}  // namespace
