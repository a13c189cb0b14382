/*
 * Checks two helpers that act on a follow camera: one eases the height of its framing offset, the
 * other carries the camera to the position of its own object. The easing helper gets its camera
 * before activation, and a reset returns to the height the framing had then. Eases advance with
 * world steps, so the tests step in small slices and compare the height along the way.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraModule.h"
#include "engine/camera/FollowFraming.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "game/core/camera/VirtualCameraAccess.h"
#include "game/core/camera/VirtualCameraPlacer.h"
#include "tests/support/TestWorld.h"

using eng::Vector3;

namespace {

struct FollowCameraFixture : ::testing::Test {
    testing_support::TestWorld tw;
    eng::VirtualCamera* cam = nullptr;
    eng::FollowFraming* framing = nullptr;

    FollowCameraFixture() {
        eng::GameObject* g = tw.Create("Follow Camera");
        cam = g->AddComponent<eng::VirtualCamera>();
        framing = g->AddComponent<eng::FollowFraming>();
        framing->TrackedObjectOffset = {0.5f, 1.5f, -0.2f};
    }
    VirtualCameraAccess* MakeAccess() {
        eng::GameObject* g = tw.Create("Access");
        g->SetActive(false);
        auto* a = g->AddComponent<VirtualCameraAccess>();
        a->_virtualCamera = cam;
        g->SetActive(true);
        return a;
    }
};

TEST_F(FollowCameraFixture, OffsetEasesToTheNewHeightOverOneSecondAndBack) {
    VirtualCameraAccess* a = MakeAccess();
    a->SetOffsetY(3.5f);
    EXPECT_FLOAT_EQ(framing->TrackedObjectOffset.y, 1.5f);  // starts from where it is
    // 1 - (1 - 0.5)^2 = 0.75, so the height has gone from 1.5 to 3.0 by now.
    tw.StepSeconds(0.5f, 0.05f);
    // Out-quad at half time covers three quarters of the way.
    EXPECT_NEAR(framing->TrackedObjectOffset.y, 1.5f + 2.0f * 0.75f, 1e-3f);
    EXPECT_FLOAT_EQ(framing->TrackedObjectOffset.x, 0.5f);
    EXPECT_FLOAT_EQ(framing->TrackedObjectOffset.z, -0.2f);
    // This makes 1.1 s in total, past the end of the ease, and the height rests on its goal
    // without overshooting.
    tw.StepSeconds(0.6f, 0.05f);
    EXPECT_FLOAT_EQ(framing->TrackedObjectOffset.y, 3.5f);

    a->ResetBodyOffset();
    tw.StepSeconds(1.05f, 0.05f);
    EXPECT_FLOAT_EQ(framing->TrackedObjectOffset.y, 1.5f);
}

TEST_F(FollowCameraFixture, ANewEaseReplacesTheRunningOne) {
    VirtualCameraAccess* a = MakeAccess();
    a->SetOffsetY(10.0f);
    // Half way the height is 1.5 + 8.5 x 0.75 = 7.875, and the reset has to take over from there.
    tw.StepSeconds(0.5f, 0.05f);
    a->ResetBodyOffset();
    // Long enough for both eases to have ended, so a surviving first one would show in the final
    // height.
    tw.StepSeconds(1.2f, 0.05f);
    // The first ease would have ended on 10 had it kept running.
    EXPECT_FLOAT_EQ(framing->TrackedObjectOffset.y, 1.5f);
}

TEST_F(FollowCameraFixture, AccessWithoutAFramingWarnsAndDoesNothing) {
    // Only the camera pointer is cleared. The framing still exists, so the test can see that it
    // was not touched.
    cam = nullptr;
    VirtualCameraAccess* a = MakeAccess();
    EXPECT_TRUE(eng::Log::Contains("no follow camera with a framing"));
    a->SetOffsetY(3);
    tw.Step(5);
    EXPECT_FLOAT_EQ(framing->TrackedObjectOffset.y, 1.5f);
}

TEST_F(FollowCameraFixture, PlacerMovesTheCameraToItsObjectAfterTheFrame) {
    eng::GameObject* anchor = tw.Create("Anchor");
    anchor->transform().SetPosition({3, 4, 5});
    // The anchor is not rotated, so a copied rotation would turn this 90 into 0.
    cam->transform().SetEulerAngles({0, 90, 0});
    anchor->AddComponent<VirtualCameraPlacer>()->_camera = cam;
    tw.Step();
    Vector3 p = cam->transform().Position();
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, 4);
    EXPECT_FLOAT_EQ(p.z, 5);
    EXPECT_NEAR(eng::EulerAngles(cam->transform().Rotation()).y, 90, 1e-3f);  // rotation untouched
}

}  // namespace
