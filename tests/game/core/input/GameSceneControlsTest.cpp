#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Paths.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"
#include "game/core/input/JoystickCamera.h"
#include "tests/game/core/input/InputTestSupport.h"

using eng::Vector2;
using namespace eng::input;

namespace {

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
        for (auto& o : scene["objects"])
            if (o.value("id", "") == "touchControls") kept.push_back(o);
        EXPECT_EQ(kept.size(), 1u);
        scene["objects"] = kept;
        tw.LoadSceneText(scene.dump(), "GameScene.json");
        tw.Step();
    }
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
    tw.Step(1, 1.0f / 60);
    MoveMouse({920, 500});  // past the drag threshold
    tw.Step(1, 1.0f / 60);
    EXPECT_NEAR(pad->GetPosition().x, 20 * 75.0f / 60, 1e-4f);
    PressMouse(MouseButton::Left, false);
    tw.Step();
}

}  // namespace
