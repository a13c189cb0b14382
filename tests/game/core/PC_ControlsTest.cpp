/*
 * Drives PC_Controls by faking key and mouse state and stepping the world, then reads the effect
 * on object activity, cursor lock, health and camera speed. DesktopKeys builds a small scene from
 * text, while DesktopKeysInGameScene inherits a game scene fixture and tries F1 and F6 on its
 * touch controls and texts. Input state is reached through static functions, so the tests that
 * build their own world reset it before and after.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "game/core/PC_Controls.h"
#include "game/core/damage/Health.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::input::Key;

// The desktop keys over a small UI, a help overlay and the player's health.
struct DesktopKeys : ::testing::Test {
    testing_support::TestWorld tw;
    PC_Controls* controls = nullptr;
    Health* health = nullptr;

    void SetUp() override {
        // Reset comes before the module and the scene, so a key left down by an earlier test
        // cannot act here.
        eng::input::InputSystem::Reset();
        tw.engine().AddModule<eng::input::InputModule>();
        tw.LoadSceneText(R"({"objects":[
            {"id":"hud","name":"Hud"}, {"id":"bars","name":"Bars"}, {"id":"help","name":"Help"},
            {"id":"player","name":"Player","components":[{"type":"Health","HP":100}]},
            {"id":"cam","name":"Cam","components":[{"type":"VirtualCamera"},{"type":"PanTiltLook"}]},
            {"name":"Keys","components":[{"type":"PC_Controls",
                "_gameplayUI":[{"ref":"hud"},{"ref":"bars"}], "_helpUI":[{"ref":"help"}],
                "_characterHealth":{"ref":"player"},
                "_virtualCamera":{"ref":"cam","component":"VirtualCamera"}}]}]})");
        controls = tw.FindInScene("Keys")->GetComponent<PC_Controls>();
        health = tw.FindInScene("Player")->GetComponent<Health>();
        // One frame passes with no key down, so a test's first press is a change from up to down.
        tw.Step();
    }
    void TearDown() override { eng::input::InputSystem::Reset(); }

    // Press and release each get a step of their own. Without the first step the key would be up
    // again before a frame could see it; without the second, two taps in a row would show no
    // release between them.
    void Tap(Key k) {
        eng::input::PressKey(k, true);
        tw.Step();
        eng::input::PressKey(k, false);
        tw.Step();
    }
    // Reads the object's own active flag, not that of its parents. A name that matches nothing
    // gives false, the same as a hidden object, and among objects that share a name the last one
    // visited decides.
    bool Shown(const char* name) {
        bool shown = false;
        tw.world().ForEachObject([&](eng::GameObject& g) {
            if (g.Name() == name) shown = g.ActiveSelf();
        });
        return shown;
    }
};

TEST_F(DesktopKeys, F1HidesAndShowsBothListsAndLocksTheCursorWhileHidden) {
    Tap(Key::F1);
    EXPECT_TRUE(controls->IsUIHidden());
    EXPECT_FALSE(Shown("Hud"));
    EXPECT_FALSE(Shown("Bars"));
    EXPECT_FALSE(Shown("Help"));
    EXPECT_TRUE(eng::input::CursorLocked());

    Tap(Key::F1);
    EXPECT_FALSE(controls->IsUIHidden());
    EXPECT_TRUE(Shown("Hud"));
    EXPECT_TRUE(Shown("Help"));
    EXPECT_FALSE(eng::input::CursorLocked());
}

TEST_F(DesktopKeys, HoldingF1TogglesOnce) {
    eng::input::PressKey(Key::F1, true);
    tw.Step(5);
    EXPECT_TRUE(controls->IsUIHidden());
}

TEST_F(DesktopKeys, F2FillsThePlayerToTheDebugTotal) {
    // Damage takes the player to 60 of 100 first, so the key has to raise both the current value
    // and the total for the ratio to read full.
    health->ApplyDamage(40);
    Tap(Key::F2);
    EXPECT_EQ(health->TotalHP, 9999999);
    EXPECT_EQ(health->HP, 9999999);
    EXPECT_EQ(health->PerMille(), 1000);
}

TEST_F(DesktopKeys, F3KillsThePlayerUnlessInvulnerable) {
    // The same key is tried twice with only the invulnerable flag changed, so the flag alone
    // explains why HP stays at 100 the first time.
    health->SetInvul(true);
    Tap(Key::F3);
    EXPECT_EQ(health->HP, 100);
    health->SetInvul(false);
    Tap(Key::F3);
    EXPECT_TRUE(health->IsDead);
    EXPECT_LE(health->HP, 0);
}

// Without a health to raise, F2 touches no other health in the scene and logs nothing.
TEST(DesktopKeysWithoutPlayer, F2LeavesOtherHealthAlone) {
    testing_support::TestWorld tw;
    eng::input::InputSystem::Reset();
    tw.engine().AddModule<eng::input::InputModule>();
    auto* bystander = tw.Create("Bystander")->AddComponent<Health>();
    bystander->SetTotalHP(100);
    // This leaves 70 of 100, so either a refill or a raised total would show up in the checks
    // below.
    bystander->ApplyDamage(30);
    tw.Create("Keys")->AddComponent<PC_Controls>();
    eng::input::PressKey(Key::F2, true);
    tw.Step(2);
    eng::input::InputSystem::Reset();
    EXPECT_EQ(bystander->HP, 70);
    EXPECT_EQ(bystander->TotalHP, 100);
    EXPECT_EQ(eng::Log::Errors(), 0);
    EXPECT_EQ(eng::Log::Warnings(), 0);
}

}  // namespace

TEST_F(DesktopKeys, TheCameraTurnsOnlyWhileTheRightButtonIsHeld) {
    auto* look = tw.FindInScene("Cam")->GetComponent<eng::PanTiltLook>();
    struct Case {
        bool held;
        float vertical, horizontal;
    } cases[] = {{false, 0, 0}, {true, 2, 5}, {false, 0, 0}};
    for (const Case& c : cases) {
        eng::input::PressMouse(eng::input::MouseButton::Right, c.held);
        tw.Step();
        EXPECT_FLOAT_EQ(look->VerticalAxis.MaxSpeed, c.vertical) << c.held;
        EXPECT_FLOAT_EQ(look->HorizontalAxis.MaxSpeed, c.horizontal) << c.held;
    }
}

#include "engine/ui/Graphic.h"
#include "game/core/render/LocalizationManager.h"
#include "tests/game/core/GameSceneFixture.h"

namespace {

// F1 in the shipped game scene hides the touch controls and gives them back.
class DesktopKeysInGameScene : public game_scene_test::GameSceneTest {
protected:
    void Tap(Key k) {
        eng::input::PressKey(k, true);
        tw.Step();
        eng::input::PressKey(k, false);
        tw.Step();
    }
};

TEST_F(DesktopKeysInGameScene, F1HidesTheTouchControls) {
    eng::GameObject* touch = Find("TouchControls");
    auto* controls = Get<PC_Controls>("DesktopControls");
    // Both pointers are dereferenced below, so a missing object has to end the test here.
    ASSERT_TRUE(touch && controls);
    ASSERT_TRUE(touch->ActiveSelf());

    Tap(Key::F1);
    EXPECT_TRUE(controls->IsUIHidden());
    // ActiveInHierarchy also counts the parents, so the check holds whether the object itself or
    // one above it was switched off.
    EXPECT_FALSE(touch->ActiveInHierarchy());
    EXPECT_TRUE(eng::input::CursorLocked());
    // Hidden, the fire button under the mouse no longer fires.
    eng::input::MoveMouse({1020, 170});
    eng::input::PressMouse(eng::input::MouseButton::Left, true);
    tw.Step();
    EXPECT_FALSE(InputProvider::GameControls().Player().Hit()->IsPressed());
    // The button is let go while the controls are hidden, so that the press further down is a new
    // one.
    eng::input::PressMouse(eng::input::MouseButton::Left, false);
    tw.Step();

    Tap(Key::F1);
    EXPECT_FALSE(controls->IsUIHidden());
    EXPECT_TRUE(touch->ActiveInHierarchy());
    EXPECT_FALSE(eng::input::CursorLocked());
    // The mouse has not moved since the first press. That the same spot now fires proves the
    // earlier press was stopped by the hiding and not by missing the button.
    eng::input::PressMouse(eng::input::MouseButton::Left, true);
    tw.Step();
    EXPECT_TRUE(InputProvider::GameControls().Player().Hit()->IsPressed());
    eng::input::PressMouse(eng::input::MouseButton::Left, false);
    tw.Step();
}

// F6 walks the HUD through the sheets' languages (English, then German) and back.
TEST_F(DesktopKeysInGameScene, F6SwitchesTheHudTextsToTheNextLanguageAndBack) {
    auto* text = Get<eng::ui::Text>("RewardUnavailable");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "AD LOADING");
    Tap(Key::F6);
    EXPECT_EQ(LocalizationManager::Language(), "German");
    EXPECT_EQ(text->text, "WERBUNG L\u00c4DT");
    // With two languages, the second tap wraps round to the first.
    Tap(Key::F6);
    EXPECT_EQ(text->text, "AD LOADING");
    // The chosen language is static and would carry over into later tests.
    LocalizationManager::ResetStatics();
}

}  // namespace
