/*
 * Checks how a FlyingCamera turns the Move action into a change of position. The input is first
 * laid along the main camera's facing, and the result is then applied in the flyer's own axes, so
 * both rotations count. Make builds a camera and a flyer, and OneFrameMove holds an input for a
 * single frame and returns where the flyer ended up.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/core/input/FlyingCamera.h"
#include "tests/game/core/input/InputTestSupport.h"

using eng::Vector2;
using eng::Vector3;
using namespace eng::input;

namespace {

class FlyingCameraTest : public input_test::InputFixture {
protected:
    // The main camera turned by `camEuler`; the flyer turned by `selfEuler`, on its own object or
    // on the main camera itself.
    FlyingCamera* Make(Vector3 camEuler, Vector3 selfEuler, bool onMainCamera) {
        mainCam = tw.Create("Main Camera");
        mainCam->SetTag("MainCamera");
        mainCam->AddComponent<eng::Camera>();
        mainCam->transform().SetEulerAngles(camEuler);
        flyer = onMainCamera ? mainCam : tw.Create("Flyer");
        // When the flyer is the main camera itself, this overwrites camEuler, so such a case has
        // to give the same angles twice.
        flyer->transform().SetEulerAngles(selfEuler);
        auto* f = flyer->AddComponent<FlyingCamera>();
        // One step passes before any input is held, so start-up doesn't fall into the measured
        // frame.
        tw.Step();
        return f;
    }
    // The move of one frame while `hold` is applied; released afterwards.
    template <class Hold, class Release>
    Vector3 OneFrameMove(Hold hold, Release release, float dt = 1.0f / 60.0f) {
        hold();
        tw.Step(1, dt);
        // The position itself is taken as the move, which holds only if the flyer starts at the
        // origin; it is put back there before returning.
        Vector3 moved = flyer->transform().Position();
        release();
        tw.Step();
        EXPECT_EQ(flyer->transform().Position(), moved) << "moves only while Move is held";
        flyer->transform().SetPosition({0, 0, 0});
        return moved;
    }
    eng::GameObject* mainCam = nullptr;
    eng::GameObject* flyer = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    // A tolerance is needed because quarter turns through sines and cosines don't give exact
    // zeros.
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST_F(FlyingCameraTest, MoveGoesAlongTheMainCameraFacingInTheFlyersOwnAxes) {
    // In the last case a yaw of 90 turns forward {0, 0, 1} into {1, 0, 0}, and the flyer's own yaw
    // of 90 turns that into {0, 0, -1}.
    struct Case {
        const char* what;
        Vector3 camEuler, selfEuler;
        bool onMainCamera;
        Key key;
        Vector3 moved;
    } cases[] = {
        {"forward", {0, 0, 0}, {0, 0, 0}, false, Key::W, {0, 0, 1}},
        {"right", {0, 0, 0}, {0, 0, 0}, false, Key::D, {1, 0, 0}},
        {"back", {0, 0, 0}, {0, 0, 0}, false, Key::S, {0, 0, -1}},
        {"camera turned right", {0, 90, 0}, {0, 0, 0}, false, Key::W, {1, 0, 0}},
        {"camera looking down", {90, 0, 0}, {0, 0, 0}, false, Key::W, {0, -1, 0}},
        {"flyer turned right", {0, 0, 0}, {0, 90, 0}, false, Key::W, {1, 0, 0}},
        {"on the camera: turned twice", {0, 90, 0}, {0, 90, 0}, true, Key::W, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        Make(c.camEuler, c.selfEuler, c.onMainCamera);
        Vector3 moved = OneFrameMove([&] { PressKey(c.key, true); }, [&] { PressKey(c.key, false); });
        ExpectNear(moved, c.moved, c.what);
        eng::Destroy(mainCam);
        // Skipped when both are one object, which must not be destroyed twice. The step then
        // clears the old camera away before Make tags a new one.
        if (flyer != mainCam) eng::Destroy(flyer);
        tw.Step();
    }
}

TEST_F(FlyingCameraTest, ReadsTheSharedMapAndStepsPerFrameNotPerSecond) {
    auto* f = Make({0, 0, 0}, {0, 0, 0}, false);
    EXPECT_EQ(FlyingCamera::_gameControls, &InputProvider::GameControls());
    EXPECT_EQ(f->cam.Get(), &mainCam->transform());
    auto w = [] { PressKey(Key::W, true); };
    auto noW = [] { PressKey(Key::W, false); };
    ExpectNear(OneFrameMove(w, noW, 1.0f / 60.0f), {0, 0, 1}, "short frame");
    // A frame six times as long still moves one unit; a speed per second would give a different
    // distance.
    ExpectNear(OneFrameMove(w, noW, 1.0f / 10.0f), {0, 0, 1}, "long frame");

    ConnectGamepad(true);
    Vector3 analog = OneFrameMove(
        [] {
            SetGamepadAxis(GamepadAxis::LeftX, 0.5f);
            SetGamepadAxis(GamepadAxis::LeftY, -0.25f);
        },
        [] {
            SetGamepadAxis(GamepadAxis::LeftX, 0);
            SetGamepadAxis(GamepadAxis::LeftY, 0);
        });
    // The stick's strength is kept, not normalized to length 1, and its y becomes movement along
    // z.
    ExpectNear(analog, {0.5f, 0, -0.25f}, "left stick");
}

}  // namespace
