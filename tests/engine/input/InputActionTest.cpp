/*
 * Checks how input actions turn device state into started, performed and canceled notifications
 * and into readable values. A typical test builds an action, binds it to control paths, enables
 * it, queues device events and runs a frame, then compares the recorded log or the value read.
 * Devices and the input system are shared between tests, so the fixture resets the input system
 * when it is destroyed. The last two tests need no engine: they check the errors of action map
 * descriptions and the parsing of paths to absent devices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Devices.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualDevices.h"
#include "tests/support/TestWorld.h"

using namespace eng::input;
using eng::Vector2;

namespace {

// Gives a test its own world with the input module running, plus a log of notifications.
class InputActionTest : public ::testing::Test {
protected:
    InputActionTest() { tw.engine().AddModule<InputModule>(); }
    // The destructor body runs before the members are destroyed, so the reset happens while the
    // world still exists.
    ~InputActionTest() override { InputSystem::Reset(); }

    // Records every notification of an action as "s", "p" and "c".
    void Record(InputAction& a) {
        // The callbacks write to the fixture's members through this, so one log shows the order
        // across the three events. Values are kept for performed alone.
        a.started += [this](const CallbackContext&) { log += "s"; };
        a.performed += [this](const CallbackContext& c) {
            log += "p";
            values.push_back(c.value);
        };
        a.canceled += [this](const CallbackContext&) { log += "c"; };
    }
    // Device events queued before this call are seen by actions during it, so a test that queues
    // two events and then calls Frame once puts both in the same frame.
    void Frame() { tw.Step(1); }

    testing_support::TestWorld tw;
    std::string log;
    std::vector<Vector2> values;
};

// A button press gives started and performed in the same frame, hence "sp". The "c" comes with the
// release, not while the key is held.
TEST_F(InputActionTest, ButtonStartsAndPerformsOnPressAndCancelsOnRelease) {
    InputAction a("Jump", InputActionType::Button);
    a.AddBinding("<Keyboard>/space");
    Record(a);
    a.Enable();
    PressKey(Key::Space, true);
    Frame();
    EXPECT_EQ(log, "sp");
    EXPECT_TRUE(a.IsPressed());
    EXPECT_TRUE(a.WasPressedThisFrame());
    EXPECT_TRUE(a.WasPerformedThisFrame());
    Frame();
    EXPECT_EQ(log, "sp");  // held: nothing new
    EXPECT_FALSE(a.WasPerformedThisFrame());
    PressKey(Key::Space, false);
    Frame();
    EXPECT_EQ(log, "spc");
    EXPECT_TRUE(a.WasReleasedThisFrame());
    EXPECT_FALSE(a.IsPressed());
}

// Both touch events arrive before the single Frame call, so the action sees a control that is
// already up again. It must still report the whole sequence "spc" from the edges.
TEST_F(InputActionTest, PressShorterThanAFrameStillPerforms) {
    InputAction a("Click", InputActionType::Button);
    a.AddBinding("<Touchscreen>/touch0/press");
    Record(a);
    a.Enable();
    Touch(1, TouchPhase::Began, {10, 10});
    Touch(1, TouchPhase::Ended, {10, 10});
    Frame();
    EXPECT_EQ(log, "spc");
    EXPECT_TRUE(a.WasPressedThisFrame());
    EXPECT_TRUE(a.WasReleasedThisFrame());
}

// Traced by frame: (0.5, 0) gives "sp", the unchanged frame gives nothing, (0.5, 0.25) gives "p",
// and the return to zero gives "c". That makes two recorded values, because cancel does not go
// through performed.
TEST_F(InputActionTest, ValueActionPerformsOnEveryChangeAndCancelsAtZero) {
    InputAction a("Move", InputActionType::Value, "Vector2", true);
    a.AddBinding("<Gamepad>/leftStick");
    Record(a);
    a.Enable();
    SetGamepadAxis(GamepadAxis::LeftX, 0.5f);
    Frame();
    Frame();  // unchanged: no new performed
    SetGamepadAxis(GamepadAxis::LeftY, 0.25f);
    Frame();
    // Both axes go to zero before the frame runs; zeroing them in separate frames would add
    // another performed in between.
    SetGamepadAxis(GamepadAxis::LeftX, 0);
    SetGamepadAxis(GamepadAxis::LeftY, 0);
    Frame();
    EXPECT_EQ(log, "sppc");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1], Vector2(0.5f, 0.25f));
    EXPECT_EQ(a.ReadValue<Vector2>(), Vector2(0, 0));
}

TEST_F(InputActionTest, TwoDVectorCompositeGivesExactValues) {
    struct Case {
        const char* composite;
        std::vector<Key> keys;
        Vector2 expected;
    };
    // One over the square root of two: by default a diagonal is scaled to length 1, so W and D
    // give (d, d). With mode=1 the same keys give (1, 1), and opposite keys cancel out to zero.
    const float d = 0.70710678f;
    const Case cases[] = {
        {"2DVector", {Key::W}, {0, 1}},
        {"2DVector", {Key::A}, {-1, 0}},
        {"2DVector", {Key::W, Key::D}, {d, d}},
        {"2DVector", {Key::S, Key::A}, {-d, -d}},
        {"2DVector", {Key::W, Key::S}, {0, 0}},
        {"2DVector(mode=1)", {Key::W, Key::D}, {1, 1}},
    };
    for (const Case& c : cases) {
        InputAction a("Move", InputActionType::Value, "Vector2", true);
        a.AddComposite(c.composite, {{"up", "<Keyboard>/w"}, {"down", "<Keyboard>/s"},
                                     {"left", "<Keyboard>/a"}, {"right", "<Keyboard>/d"}});
        a.Enable();
        for (Key k : c.keys) PressKey(k, true);
        Frame();
        Vector2 v = a.ReadValue<Vector2>();
        EXPECT_NEAR(v.x, c.expected.x, 1e-6f) << c.composite << " " << c.keys.size();
        EXPECT_NEAR(v.y, c.expected.y, 1e-6f) << c.composite << " " << c.keys.size();
        // The keys are let go and a frame is run so that the next case starts from an idle
        // keyboard; a key still held would distort its vector.
        for (Key k : c.keys) PressKey(k, false);
        Frame();
    }
}

// Two bindings feed one float. The scroll composite turns up and down into positive and negative
// values, and the stick is multiplied by its processor: -0.5 * 10 = -5.
TEST_F(InputActionTest, ScrollAxisCompositeAndScaledStick) {
    InputAction a("Scroll", InputActionType::Value, "Axis", true);
    a.AddComposite("1DAxis", {{"negative", "<Mouse>/scroll/down"}, {"positive", "<Mouse>/scroll/up"}});
    a.AddBinding("<Gamepad>/rightStick/y", "", "Scale(factor=10)");
    a.Enable();
    ScrollMouse({0, 1});
    Frame();
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), 1.0f);
    ScrollMouse({0, -2});
    Frame();
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), -2.0f);
    Frame();
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), 0.0f);  // scroll lasts one frame
    SetGamepadAxis(GamepadAxis::RightY, -0.5f);
    Frame();
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), -5.0f);
}

// Every component has its own factor: 10 * 0.15 = 1.5 and -20 * 0.2 = -4. The sign of the input is
// kept.
TEST_F(InputActionTest, ScaleVector2ShapesMouseDelta) {
    InputAction a("Mouse", InputActionType::Value, "Vector2", true);
    a.AddBinding("<Mouse>/delta", "", "ScaleVector2(x=0.15,y=0.2)");
    a.Enable();
    MoveMouseBy({10, -20});
    Frame();
    Vector2 v = a.ReadValue<Vector2>();
    EXPECT_FLOAT_EQ(v.x, 1.5f);
    EXPECT_FLOAT_EQ(v.y, -4.0f);
}

// The bindings are not summed. The key's vector has length 1 and beats the stick's 0.3, so the
// value is (0, 1) with no trace of the stick.
TEST_F(InputActionTest, MostActuatedBindingDrivesTheAction) {
    InputAction a("Move", InputActionType::Value, "Vector2", true);
    a.AddBinding("<Gamepad>/leftStick");
    a.AddComposite("2DVector", {{"up", "<Keyboard>/w"}, {"down", "<Keyboard>/s"},
                                {"left", "<Keyboard>/a"}, {"right", "<Keyboard>/d"}});
    a.Enable();
    SetGamepadAxis(GamepadAxis::LeftX, 0.3f);
    PressKey(Key::W, true);
    Frame();
    EXPECT_EQ(a.ReadValue<Vector2>(), Vector2(0, 1));
    // The stick was never moved back, so once the key is up it takes over without a new gamepad
    // event.
    PressKey(Key::W, false);
    Frame();
    EXPECT_EQ(a.ReadValue<Vector2>(), Vector2(0.3f, 0));
    EXPECT_EQ(a.activeControl().device, DeviceKind::Gamepad);
}

TEST_F(InputActionTest, TapPerformsOnlyOnAQuickRelease) {
    InputAction a("Click", InputActionType::Button);
    a.AddBinding("<Mouse>/leftButton", "Tap");
    Record(a);
    a.Enable();
    PressMouse(MouseButton::Left, true);
    Frame();
    // With the Tap interaction a press merely starts the action; whether it performs is decided
    // later.
    EXPECT_EQ(log, "s");
    // Still inside the limit, so the release performs. No "c" follows in the log after a completed
    // tap.
    tw.StepSeconds(0.1f);
    PressMouse(MouseButton::Left, false);
    Frame();
    EXPECT_EQ(log, "sp");
    // Held past the 0.2 s limit: canceled, and the late release performs nothing.
    PressMouse(MouseButton::Left, true);
    Frame();
    tw.StepSeconds(0.3f);
    PressMouse(MouseButton::Left, false);
    Frame();
    // The second press added "s" and its timeout "c" to the earlier "sp"; the release at the end
    // added nothing.
    EXPECT_EQ(log, "spsc");
}

TEST_F(InputActionTest, KeyHeldAtEnableWaitsForTheNextPress) {
    // The key goes down and a frame passes before the action exists, so the action has no press of
    // its own to see.
    PressKey(Key::Space, true);
    Frame();
    InputAction a("Jump", InputActionType::Button);
    a.AddBinding("<Keyboard>/space");
    Record(a);
    a.Enable();
    Frame();
    PressKey(Key::Space, false);
    Frame();
    // Neither the held key nor its release may be reported, so the log is still empty. The next
    // real press works as usual.
    EXPECT_EQ(log, "");
    PressKey(Key::Space, true);
    Frame();
    EXPECT_EQ(log, "sp");
}

// The two actions differ in the last constructor argument alone. With true, a value that is
// already non-zero at Enable is reported in the next frame; with false, the action waits until the
// control changes.
TEST_F(InputActionTest, InitialStateCheckReportsAValueAlreadyThere) {
    MoveMouse({300, 200});
    Frame();
    InputAction checked("Position", InputActionType::Value, "Vector2", true);
    checked.AddBinding("<Mouse>/position");
    InputAction unchecked("Position", InputActionType::Value, "Vector2", false);
    unchecked.AddBinding("<Mouse>/position");
    int a = 0, b = 0;
    checked.performed += [&](const CallbackContext&) { ++a; };
    unchecked.performed += [&](const CallbackContext&) { ++b; };
    checked.Enable();
    unchecked.Enable();
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // One unit of movement is enough to count as a change for the unchecked action.
    MoveMouse({301, 200});
    Frame();
    EXPECT_EQ(b, 1);
}

// Both assets come from the same text, yet their actions, callbacks and enabled state must be
// separate. An action can be looked up as "P/Jump" or by its bare name.
TEST_F(InputActionTest, IndependentInstancesSeeTheSameDevicesOnlyWhenEnabled) {
    const char* desc = R"({"name": "T", "maps": [{"name": "P",
        "actions": [{"name": "Jump", "type": "Button"}],
        "bindings": [{"path": "<Keyboard>/space", "action": "Jump"}]}]})";
    auto one = InputActionAsset::FromJson(eng::Json::parse(desc), "t.json");
    auto two = InputActionAsset::FromJson(eng::Json::parse(desc), "t.json");
    int n1 = 0, n2 = 0;
    one->FindAction("P/Jump")->performed += [&](const CallbackContext&) { ++n1; };
    two->FindAction("Jump")->performed += [&](const CallbackContext&) { ++n2; };
    one->Enable();
    PressKey(Key::Space, true);
    Frame();
    EXPECT_EQ(n1, 1);
    EXPECT_EQ(n2, 0);
    // The key is released before the second asset is enabled; a key held at that moment would not
    // count as a press for it.
    PressKey(Key::Space, false);
    Frame();
    two->Enable();
    PressKey(Key::Space, true);
    Frame();
    EXPECT_EQ(n1, 2);
    EXPECT_EQ(n2, 1);
}

// WriteControl feeds a value in through a parsed path instead of a device call, and the action
// reports the source as virtual.
TEST_F(InputActionTest, VirtualDeviceDrivesBindingsOfItsLayout) {
    InputAction a("Move", InputActionType::Value, "Vector2", true);
    a.AddBinding("<Gamepad>/leftStick");
    a.Enable();
    ControlPath p;
    std::string err;
    ASSERT_TRUE(ParseControlPath("<Gamepad>/leftStick", p, err));
    EXPECT_TRUE(WriteControl(p, Vector2(0.25f, -0.5f)));
    Frame();
    EXPECT_EQ(a.ReadValue<Vector2>(), Vector2(0.25f, -0.5f));
    EXPECT_EQ(a.activeControl().isVirtual, true);
    ASSERT_TRUE(ParseControlPath("<Touchscreen>/touch0/press", p, err));
    EXPECT_FALSE(WriteControl(p, 1.0f));  // touchscreens are never virtual
}

// Both actions listen to the same key and a is enabled first. Its callback disables b while the
// frame's notifications are under way, so b must not perform in that frame and one enabled action
// is left.
TEST_F(InputActionTest, DisablingFromACallbackIsSafe) {
    InputAction a("Jump", InputActionType::Button);
    a.AddBinding("<Keyboard>/space");
    InputAction b("Also", InputActionType::Button);
    b.AddBinding("<Keyboard>/space");
    a.performed += [&](const CallbackContext&) { b.Disable(); };
    int bCount = 0;
    b.performed += [&](const CallbackContext&) { ++bCount; };
    a.Enable();
    b.Enable();
    PressKey(Key::Space, true);
    Frame();
    EXPECT_EQ(bCount, 0);
    EXPECT_FALSE(b.enabled());
    EXPECT_EQ(InputSystem::EnabledActionCount(), 1u);
}

TEST(InputMapDescription, ErrorsNameTheFileAndTheEntry) {
    // Expected is searched for inside the message, so a row may give the full text or just its
    // telling part. Bindings are numbered from 1. Rows whose JSON contains a closing parenthesis
    // followed by a quote use the j delimiter, since that pair would end a plain raw string.
    struct Case {
        const char* bindings;
        const char* expected;
    } cases[] = {
        {R"([{"path": "<Keyboard>/ww", "action": "A"}])", "t.json: map 'P' binding 1 (<Keyboard>/ww): unknown key 'ww'"},
        {R"([{"path": "<Keyboard>/w", "action": "B"}])", "binding 1 (<Keyboard>/w): no action 'B'"},
        {R"([{"path": "<Keyboard>/w", "action": "A", "isPartOfComposite": true, "name": "up"}])",
         "binding 1 (<Keyboard>/w): a composite part must follow a composite"},
        {R"([{"path": "<Mouse>/delta", "action": "A", "processors": "Wobble"}])", "unknown processor 'Wobble'"},
        {R"([{"path": "<Mouse>/leftButton", "action": "A", "interactions": "Hold"}])", "unknown interaction 'Hold'"},
        {R"([{"path": "2DVector", "action": "A", "isComposite": true},
             {"path": "<Keyboard>/w", "action": "A", "isPartOfComposite": true, "name": "top"}])",
         "binding 2 (<Keyboard>/w): unknown composite part 'top'"},
        {R"([{"path": "<Widget>/x", "action": "A"}])", "unknown device 'Widget'"},
        {R"([{"path": "<Gamepad>/leftStick/sideways", "action": "A"}])", "unknown part 'sideways'"},
        {R"([{"path": "<Touchscreen>/touch99/press", "action": "A"}])", "touch index out of range"},
        // Numbers that would be undefined behaviour once used.
        {R"j([{"path": "2DVector(mode=1e30)", "action": "A", "isComposite": true}])j",
         "t.json: map 'P' binding 1 (2DVector(mode=1e30)): mode is 0, 1 or 2"},
        {R"j([{"path": "2DVector(mode=1.5)", "action": "A", "isComposite": true}])j", "mode is 0, 1 or 2"},
        {R"j([{"path": "<Gamepad>/leftTrigger", "action": "A", "processors": "Clamp(min=1,max=-1)"}])j",
         "t.json: map 'P' binding 1 (<Gamepad>/leftTrigger): Clamp min 1 is above max -1"},
        {R"j([{"path": "<Gamepad>/leftTrigger", "action": "A", "processors": "Clamp(max=-1)"}])j",
         "Clamp min 0 is above max -1"},
        {R"j([{"path": "<Mouse>/delta", "action": "A", "processors": "Scale(factor=1e39)"}])j", "not a number"},
    };
    for (const Case& c : cases) {
        // Wraps the row's binding array in a map P with a single action A; the closing text ends
        // the map, the list of maps and the root object.
        std::string desc = std::string(R"({"maps": [{"name": "P", "actions": [{"name": "A", "type": "Value"}], "bindings": )") +
                           c.bindings + "}]}";
        try {
            InputActionAsset::FromJson(eng::Json::parse(desc), "t.json");
            // Reached when nothing was thrown. It is a non-fatal failure, so the remaining rows
            // still run.
            ADD_FAILURE() << "no error for " << c.bindings;
        } catch (const InputMapError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// A path to a device the engine has no input for is not an error, unlike an unknown device name:
// it parses and reads as zero, so descriptions that mention pens or XR controllers still load.
TEST(InputMapDescription, AbsentDevicesParseAndReadNothing) {
    for (const char* p : {"<Pen>/tip", "<XRController>/trigger", "<Pen>/position"}) {
        ControlPath path;
        std::string err;
        EXPECT_TRUE(ParseControlPath(p, path, err)) << p << ": " << err;
        EXPECT_EQ(ReadControl(path).magnitude, 0.0f);
    }
}

}  // namespace
