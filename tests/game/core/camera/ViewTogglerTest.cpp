/*
 * Checks that ViewToggler moves a follow camera to a close aiming view and back to the view it
 * started with. The fixture gives the follow camera known values and activates the toggler last,
 * because those values are what a release restores. Zooming writes to the follow camera at once,
 * while the main camera shows the change only after a world step.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraModule.h"
#include "engine/camera/FollowFraming.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/core/camera/ViewToggler.h"
#include "game/core/input/GameControls.h"
#include "tests/support/TestWorld.h"

namespace {

struct ZoomFixture : ::testing::Test {
    testing_support::TestWorld tw;
    eng::VirtualCamera* cam = nullptr;
    eng::FollowFraming* framing = nullptr;
    eng::Camera* mainCamera = nullptr;
    ViewToggler* toggler = nullptr;

    ZoomFixture() {
        tw.engine().AddModule<eng::CameraModule>();
        eng::GameObject* m = tw.Create("Main Camera");
        m->SetTag("MainCamera");
        mainCamera = m->AddComponent<eng::Camera>();
        m->AddComponent<eng::CameraBrain>();

        eng::GameObject* g = tw.Create("Follow Camera");
        cam = g->AddComponent<eng::VirtualCamera>();
        cam->FieldOfView = 60;
        framing = g->AddComponent<eng::FollowFraming>();
        framing->CameraDistance = 5;
        // Zooming may change only the height, so x and z get distinct non-zero values that would
        // expose a write to the whole offset.
        framing->TrackedObjectOffset = {0.4f, 1.2f, -0.1f};

        eng::GameObject* t = tw.Create("Toggler");
        t->SetActive(false);
        toggler = t->AddComponent<ViewToggler>();
        toggler->_3rdPersonCam = cam;
        t->SetActive(true);
    }
    // The controls are shared through a static provider, so they are reset before the next test.
    ~ZoomFixture() override { InputProvider::ResetForTests(); }

    void Expect(float distance, float y, float fov) {
        EXPECT_FLOAT_EQ(framing->CameraDistance, distance);
        EXPECT_FLOAT_EQ(framing->TrackedObjectOffset.y, y);
        EXPECT_FLOAT_EQ(cam->FieldOfView, fov);
        EXPECT_FLOAT_EQ(framing->TrackedObjectOffset.x, 0.4f);
        EXPECT_FLOAT_EQ(framing->TrackedObjectOffset.z, -0.1f);
    }
};

TEST_F(ZoomFixture, AimZoomsAtOnceAndReleaseRestoresTheCreationValues) {
    // The fixture never hands over the main camera: the toggler has to find it by itself.
    EXPECT_EQ(toggler->_camera.Get(), mainCamera);
    EXPECT_EQ(ViewToggler::_gameControls, &InputProvider::GameControls());

    toggler->ToggleZoom(true);
    Expect(2.2f, 0.3f, 35);
    tw.Step();
    EXPECT_FLOAT_EQ(mainCamera->fieldOfView, 35);  // the brain carries the lens to the main camera

    toggler->ToggleZoom(true);  // twice in a row keeps the first unzoomed values
    toggler->ToggleZoom(false);
    // Had the second zoom stored the current values as the unzoomed ones, this would read 2.2, 0.3
    // and 35.
    Expect(5, 1.2f, 60);
    tw.Step();
    EXPECT_FLOAT_EQ(mainCamera->fieldOfView, 60);
}

TEST_F(ZoomFixture, CameraWithoutAFramingIsLeftAlone) {
    eng::GameObject* bare = tw.Create("Bare Camera");
    auto* other = bare->AddComponent<eng::VirtualCamera>();
    other->FieldOfView = 50;
    eng::GameObject* t = tw.Create("Toggler 2");
    t->SetActive(false);
    auto* second = t->AddComponent<ViewToggler>();
    second->_3rdPersonCam = other;
    t->SetActive(true);
    EXPECT_TRUE(eng::Log::Contains("no follow camera with a framing"));
    second->ToggleZoom(true);
    // The field of view belongs to the camera and could change without a framing, but the toggler
    // leaves it alone too.
    EXPECT_FLOAT_EQ(other->FieldOfView, 50);
}

}  // namespace
