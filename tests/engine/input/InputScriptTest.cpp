/*
 * Checks input scripts, JSON lists of timed device events played back against game time. The
 * playback test loads a script, steps the world in fixed slices and looks at the device state
 * after every stretch. The error tests load bad entries or files and compare the message, which
 * must name the source and the entry. The loaded script is shared state, apart from any world.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/input/Devices.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TestWorld.h"

using namespace eng::input;

namespace {

// Playback needs the input module in a running world; the error tests below don't, so they use no
// fixture.
class InputScriptTest : public ::testing::Test {
protected:
    InputScriptTest() { tw.engine().AddModule<InputModule>(); }
    ~InputScriptTest() override { InputSystem::Reset(); }
    testing_support::TestWorld tw;
};

TEST_F(InputScriptTest, EventsPlayAtTheirGameTimes) {
    std::string err;
    // The release at 0.5 comes first in the text on purpose: events have to play by time, not by
    // their place in the array.
    ASSERT_TRUE(InputScript::LoadJson(eng::Json::parse(R"([
        {"t": 0.5, "key": "w", "down": false},
        {"t": 0.1, "key": "w", "down": true},
        {"t": 0.1, "mouse": [40, 30]},
        {"t": 0.2, "touch": 4, "phase": "began", "position": [5, 6]},
        {"t": 0.2, "gamepadAxis": "leftX", "value": 0.5},
        {"t": 0.3, "mouseButton": "left", "down": true}
    ])"), "s.json", err)) << err;
    // Two steps of 0.05 reach 0.1, so the key and the mouse position have arrived, but the touch
    // at 0.2 has not.
    tw.StepSeconds(0.1f, 0.05f);
    EXPECT_TRUE(Keyboard()[Key::W].down);
    EXPECT_EQ(Mouse().position, eng::Vector2(40, 30));
    EXPECT_EQ(Touchscreen().touches[0].phase, TouchPhase::None);
    tw.StepSeconds(0.1f, 0.05f);
    EXPECT_EQ(Touchscreen().touches[0].id, 4);
    EXPECT_FLOAT_EQ(Gamepad().axes[0], 0.5f);
    // Time is now 0.5, the moment of the last event, so the script has nothing pending.
    tw.StepSeconds(0.3f, 0.05f);
    EXPECT_TRUE(Mouse()[MouseButton::Left].down);
    EXPECT_FALSE(Keyboard()[Key::W].down);
    EXPECT_EQ(InputScript::Pending(), 0u);
}

TEST(InputScriptErrors, NameTheFileAndTheEntry) {
    // Entries are counted from 0 here. Expected needs to be just a part of the message.
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"t": 1})", "Input script s.json: expected an array"},
        {R"([{"key": "w", "down": true}])", "entry 0: \"t\" (game seconds) is missing"},
        {R"([{"t": 0, "key": "w", "down": true}, {"t": 1, "key": "zz", "down": true}])", "entry 1: unknown key 'zz'"},
        {R"([{"t": -1, "key": "w", "down": true}])", "entry 0: \"t\" must not be negative"},
        {R"([{"t": 0, "key": "w"}])", "entry 0: \"down\" must be true or false"},
        {R"([{"t": 0, "mouse": [1]}])", "entry 0: \"mouse\" must be [x, y]"},
        {R"([{"t": 0, "touch": 1, "phase": "wiggle", "position": [0, 0]}])", "entry 0: unknown phase 'wiggle'"},
        {R"([{"t": 0, "key": "w", "down": true, "mouse": [0, 0]}])", "entry 0: more than one event"},
        {R"([{"t": 0}])", "entry 0: no event in the entry"},
        // Numbers a float can't hold would move the mouse to infinity.
        {R"([{"t": 0, "mouseDelta": [1e39, 0]}])", "entry 0: \"mouseDelta\" must be [x, y]"},
        {R"([{"t": 0, "gamepadAxis": "leftX", "value": -1e39}])", "entry 0: \"value\" must be a number"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(InputScript::LoadJson(eng::Json::parse(c.json), "s.json", err)) << c.json;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
    // Leaves no script behind for later tests.
    InputScript::Clear();
}

TEST(InputScriptErrors, MissingAndBrokenFiles) {
    std::string err;
    EXPECT_FALSE(InputScript::Load("/nonexistent/script.json", err));
    EXPECT_NE(err.find("/nonexistent/script.json: cannot open"), std::string::npos) << err;
    std::string path = ::testing::TempDir() + "broken-script.json";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Load opens the file. The array and its object are left open to make the JSON invalid.
    std::ofstream(path) << "[{\"t\": 0,";
    EXPECT_FALSE(InputScript::Load(path, err));
    EXPECT_NE(err.find("not valid JSON"), std::string::npos) << err;
}

}  // namespace
