/*
 * Feeds simulated mouse movement through an input map read from a JSON file and checks what
 * reaches the axes of a PanTiltLook. The fixture starts from a reset input system, adds the input
 * and camera modules, creates a brain and writes the map. MakeCamera then builds one camera around
 * a given file and action. The brain has to exist, since it is what drives the camera's look
 * during a step.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/camera/ActionLookInput.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraModule.h"
#include "engine/camera/PanTiltLook.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

const char* kLookMap = R"({"name": "Look", "maps": [{"name": "Camera",
  "actions": [{"name": "Delta", "type": "Value", "expectedControlType": "Vector2"}],
  "bindings": [{"path": "<Mouse>/delta", "action": "Delta"}]}]})";

struct LookInputFixture : ::testing::Test {
    testing_support::TestWorld tw;
    std::string file;

    LookInputFixture() {
        input::InputSystem::Reset();
        tw.engine().AddModule<input::InputModule>();
        tw.engine().AddModule<CameraModule>();
        tw.Create("Main Camera")->AddComponent<CameraBrain>();
        file = tw.DataDir() + "/look.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a camera reads it.
        std::ofstream(file) << kLookMap;
    }
    // A destructor's body runs before its members are destroyed, so the world still exists during
    // this reset.
    ~LookInputFixture() override { input::InputSystem::Reset(); }

    PanTiltLook* MakeCamera(const std::string& actions, const std::string& action) {
        GameObject* g = tw.Create("Cam");
        // Kept inactive until the fields are set, because an active object runs its creation and
        // enabling steps inside AddComponent, while actions and action would still be empty.
        g->SetActive(false);
        g->AddComponent<VirtualCamera>();
        auto* look = g->AddComponent<PanTiltLook>();
        look->HorizontalAxis.SpeedMode = LookSpeedMode::InputValueGain;
        look->HorizontalAxis.MaxSpeed = 0.5f;
        look->VerticalAxis.SpeedMode = LookSpeedMode::InputValueGain;
        look->VerticalAxis.MaxSpeed = 0.25f;
        auto* in = g->AddComponent<ActionLookInput>();
        in->actions = actions;
        in->action = action;
        g->SetActive(true);
        return look;
    }
};

TEST_F(LookInputFixture, MouseDeltaTurnsTheLookByEachAxisGain) {
    PanTiltLook* look = MakeCamera(file, "Camera/Delta");
    input::MoveMouseBy({10, 8});
    tw.Step();
    // Gain mode ignores frame time: 10 * 0.5 = 5. The vertical axis inverts by default, so 8 *
    // 0.25 = 2 becomes -2.
    EXPECT_FLOAT_EQ(look->HorizontalAxis.Value, 5);
    EXPECT_FLOAT_EQ(look->VerticalAxis.Value, -2);  // up looks up: pitch goes negative
    tw.Step();  // no movement this frame
    EXPECT_FLOAT_EQ(look->HorizontalAxis.Value, 5);

    // Disabled, its own map instance is off and the look gets nothing from it.
    look->GetComponent<ActionLookInput>()->SetEnabled(false);
    // Clears the input left from earlier frames, so a change below could only come from the
    // disabled component.
    look->HorizontalAxis.InputAxisValue = 0;
    input::MoveMouseBy({10, 0});
    tw.Step();
    EXPECT_FLOAT_EQ(look->HorizontalAxis.Value, 5);
}

TEST_F(LookInputFixture, MissingFileOrActionLogsAnErrorAndGivesNoInput) {
    // Each is the newest camera when stepped, so the brain drives it.
    PanTiltLook* noFile = MakeCamera(tw.DataDir() + "/missing.json", "Camera/Delta");
    // Checked before any step: activating the object in MakeCamera is enough to log the error.
    EXPECT_TRUE(Log::Contains("missing.json"));
    input::MoveMouseBy({10, 8});
    tw.Step();
    EXPECT_FLOAT_EQ(noFile->HorizontalAxis.Value, 0);

    PanTiltLook* noAction = MakeCamera(file, "Camera/Nope");
    EXPECT_TRUE(Log::Contains("no action 'Camera/Nope'"));
    input::MoveMouseBy({10, 8});
    tw.Step();
    EXPECT_FLOAT_EQ(noAction->HorizontalAxis.Value, 0);
}

}  // namespace
