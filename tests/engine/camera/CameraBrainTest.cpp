/*
 * Checks how a brain picks a virtual camera and copies its pose and field of view to the main
 * camera, and how look axes turn input into angles. The brain works in a frame loop step placed
 * after the late updates, so a target moved late in a frame is still followed in that frame. Brain
 * tests share a fixture with one brain and add cameras through Cam. The axis arithmetic is tested
 * on its own with a table of cases, and the last test reads axes from scene text.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraModule.h"
#include "engine/camera/FollowFraming.h"
#include "engine/camera/PanTiltLook.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneLoader.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Moves its object after every frame's updates, as a character's after-frame step would.
class LateMover : public Component {
    ENG_COMPONENT(LateMover, Component)
public:
    // Added once per frame, so after one step a target that began at the origin stands at (0, 0,
    // 1).
    Vector3 step{0, 0, 1};

protected:
    void OnLateFrame() override { transform().SetPosition(transform().Position() + step); }
};

struct BrainFixture : ::testing::Test {
    testing_support::TestWorld tw;
    CameraBrain* brain = nullptr;

    BrainFixture() {
        tw.engine().AddModule<CameraModule>();
        brain = tw.Create("Main Camera")->AddComponent<CameraBrain>();
    }
    // The object is active, so the camera is enabled inside AddComponent, before its priority is
    // set. That works because priorities are read again each frame, and it makes the order of Cam
    // calls the order of enabling.
    VirtualCamera* Cam(const char* name, int priority, Vector3 pos, float fov = 60) {
        GameObject* g = tw.Create(name);
        g->transform().SetPosition(pos);
        auto* c = g->AddComponent<VirtualCamera>();
        c->Priority = priority;
        c->FieldOfView = fov;
        return c;
    }
};

TEST_F(BrainFixture, StepRunsFirstAfterTheLateStepsAndBeforeRender) {
    // The cast is there only to call Find on the const description; the test does not change the
    // loop through it.
    const FramePhase* ph = const_cast<FrameLoopDescription&>(FrameLoop::Current()).Find(phase::PostLateUpdate);
    ASSERT_NE(ph, nullptr);
    ASSERT_FALSE(ph->steps.empty());
    EXPECT_EQ(ph->steps.front().name, "CameraBrain");
    // Installing twice (a second engine module) keeps one step.
    tw.engine().AddModule<CameraModule>();
    // Looked up again, since adding the module may have rebuilt the list that the old pointer
    // referred to.
    ph = const_cast<FrameLoopDescription&>(FrameLoop::Current()).Find(phase::PostLateUpdate);
    int count = 0;
    for (auto& s : ph->steps) count += s.name == "CameraBrain";
    EXPECT_EQ(count, 1);
}

TEST_F(BrainFixture, HighestPriorityLiveCameraDrivesTheMainCamera) {
    VirtualCamera* low = Cam("Low", 10, {1, 0, 0}, 50);
    VirtualCamera* high = Cam("High", 20, {2, 0, 0}, 30);
    tw.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    ExpectNear(brain->transform().Position(), {2, 0, 0});
    EXPECT_FLOAT_EQ(brain->FieldOfView, 30);

    high->gameObject().SetActive(false);  // not live any more
    tw.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);
    ExpectNear(brain->transform().Position(), {1, 0, 0});
    EXPECT_FLOAT_EQ(brain->FieldOfView, 50);

    // Activating it again also makes it the camera enabled last, so only its priority, 0 against
    // 10, can explain why the other one wins.
    high->gameObject().SetActive(true);
    high->Priority = 0;  // priority is read every frame
    tw.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);
}

TEST_F(BrainFixture, EqualPrioritiesGoToTheCameraEnabledLast) {
    VirtualCamera* a = Cam("A", 10, {1, 0, 0});
    VirtualCamera* b = Cam("B", 10, {2, 0, 0});
    tw.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    // Switching it off and on moves it to the end of the enabling order, which turns the tie at
    // priority 10 in its favour.
    a->SetEnabled(false);
    a->SetEnabled(true);
    tw.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
}

TEST_F(BrainFixture, NoLiveCameraLeavesTheMainCameraWhereItIs) {
    // A position that no camera has, so a brain that still applied the disabled camera at (1, 0,
    // 0) would be noticed.
    brain->transform().SetPosition({5, 5, 5});
    VirtualCamera* a = Cam("A", 10, {1, 0, 0});
    a->SetEnabled(false);
    tw.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    ExpectNear(brain->transform().Position(), {5, 5, 5});
}

TEST_F(BrainFixture, FramingFollowsTheTargetMovedInTheSameFramesLateStep) {
    GameObject* target = tw.Create("Target");
    target->AddComponent<LateMover>();
    VirtualCamera* cam = Cam("Follow", 10, {0, 0, 0});
    cam->Follow = &target->transform();
    auto* framing = cam->gameObject().AddComponent<FollowFraming>();
    // The tracked point is the target's position plus the offset, here (0, 1.5, 1) after the late
    // move. Going back 4 along the view direction +X gives (-4, 1.5, 1). Without the late move z
    // would still be 0.
    framing->CameraDistance = 4;
    framing->TrackedObjectOffset = {0, 1.5f, 0};
    auto* look = cam->gameObject().AddComponent<PanTiltLook>();
    look->HorizontalAxis.Value = 90;  // looking along +X
    look->VerticalAxis.Value = 0;
    tw.Step();
    // Target moved to (0, 0, 1) this frame; camera 4 m behind the tracked point along -X.
    ExpectNear(brain->transform().Position(), {-4, 1.5f, 1});
    ExpectNear(brain->transform().Rotation() * Vec3Forward, {1, 0, 0});
}

TEST_F(BrainFixture, TwoBrainsApplyTheLookInputOnce) {
    auto* second = tw.Create("Second")->AddComponent<CameraBrain>();
    VirtualCamera* cam = Cam("Follow", 10, {0, 0, 0});
    auto* look = cam->gameObject().AddComponent<PanTiltLook>();
    look->HorizontalAxis.MaxSpeed = 60;
    look->HorizontalAxis.InputAxisValue = 1;
    // One update gives 60 * 1 * 0.25 = 15 degrees. If each brain advanced the axis, the result
    // would be 30.
    tw.Step(1, 0.25f);
    EXPECT_FLOAT_EQ(look->HorizontalAxis.Value, 15);
    EXPECT_EQ(second->ActiveVirtualCamera(), cam);
    // The second brain must still show the turned view, not the one from before the update.
    ExpectNear(second->transform().Rotation() * Vec3Forward, brain->transform().Rotation() * Vec3Forward);
}

// One row of the axis table. The axis is filled in field order: value, minimum, maximum, wrap,
// speed mode, maximum speed, invert, input.
struct AxisCase {
    const char* name;
    LookAxis axis;
    float dt;
    float expect;
};
// googletest finds this by name lookup and prints the case's name in a failure in place of its raw
// bytes.
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

struct LookAxisUpdate : ::testing::TestWithParam<AxisCase> {};

TEST_P(LookAxisUpdate, MovesByInputAndSpeed) {
    // A copy, because the parameter is const and Update changes the axis.
    AxisCase c = GetParam();
    c.axis.Update(c.dt);
    EXPECT_NEAR(c.axis.Value, c.expect, 1e-4f);
}

// Speed mode multiplies by time, 100 * 0.5 * 0.2 = 10, while gain mode gives 5 * 2 = 10 whatever
// the time, so the later rows can pass 0. Wrapping keeps the remainder: 170 + 20 = 190 becomes
// -170, -170 - 30 = -200 becomes 160, and 725 loses two full turns to leave 5. Without wrap the
// value stops at the limit, so 60 + 20 gives 70.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookAxisUpdate,
    ::testing::Values(
        AxisCase{"max speed scales by time", {0, -180, 180, true, LookSpeedMode::MaxSpeed, 100, false, 0.5f}, 0.2f, 10},
        AxisCase{"gain ignores time", {0, -180, 180, true, LookSpeedMode::InputValueGain, 5, false, 2}, 0.2f, 10},
        AxisCase{"invert flips the input", {0, -180, 180, true, LookSpeedMode::InputValueGain, 5, true, 2}, 0.2f, -10},
        AxisCase{"zero speed stops the axis", {12, -180, 180, true, LookSpeedMode::MaxSpeed, 0, false, 1}, 0.2f, 12},
        AxisCase{"wraps past the top", {170, -180, 180, true, LookSpeedMode::InputValueGain, 1, false, 20}, 0, -170},
        AxisCase{"wraps past the bottom", {-170, -180, 180, true, LookSpeedMode::InputValueGain, 1, false, -30}, 0, 160},
        AxisCase{"wraps many turns", {0, -180, 180, true, LookSpeedMode::InputValueGain, 1, false, 725}, 0, 5},
        AxisCase{"clamps at the top", {60, -70, 70, false, LookSpeedMode::InputValueGain, 1, false, 20}, 0, 70},
        AxisCase{"clamps at the bottom", {-60, -70, 70, false, LookSpeedMode::InputValueGain, 1, false, -20}, 0, -70}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the spaces of the readable
        // names are replaced.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(PanTiltLookFile, ReadsAxesAndRejectsUnknownKeys) {
    testing_support::TestWorld tw;
    tw.LoadSceneText(R"({"objects": [{"id": "c", "name": "Cam", "components": [
        {"type": "VirtualCamera", "Priority": 5, "FieldOfView": 40},
        {"type": "PanTiltLook", "VerticalAxis": {"MinValue": -30, "MaxValue": 60, "MaxSpeed": 2,
                                                 "SpeedMode": "InputValueGain"}}]}]})");
    auto* look = tw.FindInScene("Cam")->GetComponent<PanTiltLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_FLOAT_EQ(look->VerticalAxis.MinValue, -30);
    EXPECT_FLOAT_EQ(look->VerticalAxis.MaxValue, 60);
    EXPECT_FLOAT_EQ(look->VerticalAxis.MaxSpeed, 2);
    EXPECT_EQ(look->VerticalAxis.SpeedMode, LookSpeedMode::InputValueGain);
    EXPECT_TRUE(look->VerticalAxis.InvertInput);  // untouched keys keep their defaults
    EXPECT_FALSE(look->VerticalAxis.Wrap);

    // Three kinds of bad axis: a misspelt key, a minimum above the maximum, and a number where an
    // object is expected. Each must throw rather than load with defaults.
    for (const char* bad : {R"({"MaxSpeeed": 2})", R"({"MinValue": 10, "MaxValue": -10})", R"(3)"}) {
        std::string text = std::string(R"({"objects": [{"name": "Bad", "components": [{"type": "PanTiltLook", "HorizontalAxis": )") +
                           bad + "}]}]}";
        EXPECT_THROW(tw.LoadSceneText(text, "bad.json"), SceneError) << bad;
    }
}

}  // namespace
