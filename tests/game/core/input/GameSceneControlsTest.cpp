/*
 * Loads the touch-control canvas out of the real game scene file and plays it with simulated mouse
 * input, so these tests fail when the scene data and the control code stop agreeing. The fixture
 * reads the scene JSON, drops every object except the touch controls, loads the rest into the test
 * world and steps once. Each input test then moves the mouse, presses, steps the world so the
 * event is processed, and checks the result on the shared game controls, the camera pad or the
 * button images. Positions are pixels on the 1280x720 screen set by the base fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Paths.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"
#include "game/core/input/ButtonPress.h"
#include "game/core/input/JoystickCamera.h"
#include "tests/game/core/input/InputTestSupport.h"

using eng::Vector2;
using namespace eng::input;

namespace {

// The comma expression makes both registration calls during static initialisation, before a test
// body runs, and leaves just true in the flag. Without them the scene's game and UI component
// types would not be registered for loading.
bool g_registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                     testing_support::AddRegistrar(&eng::ui::RegisterUiComponents), true);

// The game scene's touch-control canvas on its own, played with the mouse acting as a finger.
class GameSceneControlsTest : public input_test::InputFixture {
protected:
    GameSceneControlsTest() {
        std::string text;
        EXPECT_TRUE(eng::Paths::ReadFile(eng::Paths::AssetPath("scenes/GameScene.json"), text));
        eng::Json scene = eng::Json::parse(text);
        eng::Json kept = eng::Json::array();
        // The filter goes by id, and the size check below catches an id that was renamed or used
        // twice, which would otherwise surface later as lookups that find nothing.
        for (auto& o : scene["objects"])
            if (o.value("id", "") == "touchControls") kept.push_back(o);
        EXPECT_EQ(kept.size(), 1u);
        scene["objects"] = kept;
        // The base fixture's constructor has already added the input and UI modules at this point,
        // so the loaded components find them. The step gives the scene one frame before a test
        // asks for positions.
        tw.LoadSceneText(scene.dump(), "GameScene.json");
        tw.Step();
    }
    // Takes the object's world x and y directly as screen pixels, which works for objects on this
    // canvas but would not for objects in the 3D world.
    Vector2 ScreenOf(const char* name) {
        eng::GameObject* o = tw.FindInScene(name);
        EXPECT_NE(o, nullptr) << name;
        eng::Vector3 p = o->transform().Position();
        return {p.x, p.y};
    }
};

TEST_F(GameSceneControlsTest, FireButtonHitsAndStickMoves) {
    GameControls& shared = InputProvider::GameControls();
    Vector2 fire = ScreenOf("FireButton");
    // Half of 1280x720 is (640, 360), and y grows upward, so a larger x with a smaller y is the
    // bottom-right quarter.
    EXPECT_GT(fire.x, 640);  // bottom-right
    EXPECT_LT(fire.y, 360);
    MoveMouse(fire);
    PressMouse(MouseButton::Left, true);
    tw.Step();
    EXPECT_TRUE(shared.Player().Hit()->IsPressed());
    PressMouse(MouseButton::Left, false);
    tw.Step();
    EXPECT_FALSE(shared.Player().Hit()->IsPressed());

    eng::Vector3 knob = tw.FindInScene("MoveStick")->transform().Find("Knob")->Position();
    Vector2 stick{knob.x, knob.y};
    EXPECT_LT(stick.x, 640);
    MoveMouse(stick);
    PressMouse(MouseButton::Left, true);
    tw.Step();
    // Thirty pixels up has to read as 0.5. The press lands on the knob's own position, so the
    // offset is exactly the 30 pixels moved.
    MoveMouse(stick + Vector2{0, 30});
    tw.Step();
    EXPECT_NEAR(shared.Player().Move()->ReadValue<Vector2>().y, 0.5f, 1e-5f);
    PressMouse(MouseButton::Left, false);
    tw.Step();
    EXPECT_EQ(shared.Player().Move()->ReadValue<Vector2>(), Vector2(0, 0));
}

TEST_F(GameSceneControlsTest, CameraPadCoversTheRightHalf) {
    auto* pad = tw.FindInScene("CameraPad")->GetComponent<JoystickCamera>();
    MoveMouse({900, 500});
    PressMouse(MouseButton::Left, true);
    // The frame time is fixed because the pad's output scales with it.
    tw.Step(1, 1.0f / 60);
    MoveMouse({920, 500});  // past the drag threshold
    tw.Step(1, 1.0f / 60);
    // A 20 pixel move in a frame of 1/60 s gives 20 * 75 / 60 = 25.
    EXPECT_NEAR(pad->GetPosition().x, 20 * 75.0f / 60, 1e-4f);
    PressMouse(MouseButton::Left, false);
    tw.Step();
}

TEST_F(GameSceneControlsTest, CameraPadKnobShowsOnlyWhileAFingerIsOnThePad) {
    auto* padImage = tw.FindInScene("CameraPad")->GetComponent<eng::ui::Image>();
    auto* knob = tw.FindInScene("CameraPad")->transform().Find("Knob")->gameObject().GetComponent<eng::ui::Image>();
    EXPECT_LE(padImage->color.a, 0.0f) << "the pad itself is never drawn";
    EXPECT_FALSE(knob->Enabled()) << "no stray knob before a touch";
    MoveMouse({900, 500});
    PressMouse(MouseButton::Left, true);
    tw.Step(1, 1.0f / 60);
    EXPECT_TRUE(knob->Enabled());
    MoveMouse({940, 520});
    tw.Step(1, 1.0f / 60);
    EXPECT_TRUE(knob->Enabled()) << "shown while dragged";
    eng::Vector3 at = knob->transform().Position();
    EXPECT_NEAR(at.x, 940, 1e-3f);
    PressMouse(MouseButton::Left, false);
    tw.Step();
    EXPECT_FALSE(knob->Enabled()) << "hidden again at the release";
}

TEST_F(GameSceneControlsTest, ButtonsAreRoundSpritesWithAPressedLook) {
    for (const char* name : {"JumpButton", "FireButton"}) {
        auto* image = tw.FindInScene(name)->GetComponent<eng::ui::Image>();
        std::string idle = image->sprite;
        EXPECT_FALSE(idle.empty()) << name << " is drawn from a sprite, not a square";
        MoveMouse(ScreenOf(name));
        PressMouse(MouseButton::Left, true);
        // The scale eases instead of jumping. With the component's default values the first frame
        // of this length only reaches 0.9625, so a single step would miss the 0.95 limit below.
        tw.Step(10, 1.0f / 60);
        EXPECT_NE(image->sprite, idle) << name << " shows its pressed sprite while held";
        EXPECT_FALSE(image->sprite.empty()) << name;
        EXPECT_LT(tw.FindInScene(name)->transform().LocalScale().x, 0.95f) << name << " shrinks while held";
        PressMouse(MouseButton::Left, false);
        tw.Step(10, 1.0f / 60);
        EXPECT_EQ(image->sprite, idle) << name;
    }
}

TEST_F(GameSceneControlsTest, EverySpriteOfTheTouchControlsIsAReadablePng) {
    std::vector<eng::ui::Image*> images;
    tw.FindInScene("TouchControls")->GetComponentsInChildren<eng::ui::Image>(images, true);
    std::vector<std::string> sprites;
    for (auto* i : images) sprites.push_back(i->sprite);
    std::vector<ButtonPress*> presses;
    tw.FindInScene("TouchControls")->GetComponentsInChildren<ButtonPress>(presses, true);
    for (auto* b : presses) sprites.push_back(b->_pressedSprite);
    int named = 0;
    for (const std::string& s : sprites) {
        // An image may have no sprite, so empty names are skipped instead of being reported as
        // unreadable files.
        if (s.empty()) continue;
        ++named;
        std::string err;
        EXPECT_TRUE(eng::Texture2D::FromFile(s, err)) << err;
    }
    // The lower bound keeps the test from passing when the searches above find nothing and the
    // loop has nothing to load.
    EXPECT_GE(named, 7) << "stick ring and knob, pad knob, two buttons and their pressed looks";
}

}  // namespace
