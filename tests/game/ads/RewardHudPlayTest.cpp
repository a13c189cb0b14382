// The shipped game scene with the ad manager beside it, as the desktop boot leaves them: a click
// on the reward button refills the player's health once, the cooldown text counts down in real
// seconds, and a second click inside the cooldown does nothing.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Devices.h"
#include "engine/sdk/ScriptedRewardedAds.h"
#include "engine/sdk/Services.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ads/AdsInit.h"
#include "game/ads/OnRewardedStatic.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/core/damage/Health.h"
#include "game/core/ui/Notification.h"
#include "tests/game/core/GameSceneFixture.h"

namespace {

class RewardHudPlayTest : public game_scene_test::GameSceneTest {
protected:
    RewardHudPlayTest() {
        tw.engine().AddModule<eng::TweenModule>();
        eng::sdk::Services::Install(std::static_pointer_cast<eng::sdk::RewardedAds>(sdk));
        eng::Log::Capture(true);
        eng::Log::ClearCaptured();
        tw.Create("AdsInit")->AddComponent<AdsInit>();
        tw.StepSeconds(3.5f);
    }
    ~RewardHudPlayTest() override {
        eng::Log::Capture(false);
        eng::Time::SetTimeScale(1);
        eng::sdk::Services::Reset();
        AdsInit::ResetStatics();
        OnRewardedStatic::ResetStatics();
        AnalyticsSender::ResetStatics();
        Notification::ResetStatics();
    }
    // A left click at a point of the 1280x720 screen, bottom-left origin.
    void Click(eng::Vector2 at) {
        eng::input::MoveMouse(at);
        tw.Step();
        eng::input::PressMouse(eng::input::MouseButton::Left, true);
        tw.Step();
        eng::input::PressMouse(eng::input::MouseButton::Left, false);
        tw.Step();
    }
    int Count(const char* line) {
        int n = 0;
        for (const auto& l : eng::Log::Captured()) n += l == line;
        return n;
    }
    int Shows() {
        int n = 0;
        for (const auto& c : sdk->Calls()) n += c.name == "ShowRewardedAd";
        return n;
    }

    static constexpr eng::Vector2 kRewardButton{1130, 660};
    static constexpr eng::Vector2 kPopupAccept{640, 235};
    std::shared_ptr<eng::sdk::ScriptedRewardedAds> sdk = std::make_shared<eng::sdk::ScriptedRewardedAds>();
};

TEST_F(RewardHudPlayTest, OneClickRefillsHealthOnceAndTheCooldownCountsDown) {
    eng::GameObject* button = Find("RewardButton");
    eng::ui::Text* cooldown = Get<eng::ui::Text>("RewardCooldown");
    Health* health = Get<Health>("Player");
    ASSERT_TRUE(button && cooldown && health);
    ASSERT_TRUE(button->ActiveSelf()) << "an ad is loaded, so the reward button shows";
    // The first-play notice is up over the HUD; accept it first.
    ASSERT_TRUE(Notification::_instance && Notification::_instance->IsOpen());
    Click(kPopupAccept);
    tw.StepSeconds(0.5f);
    ASSERT_FALSE(Find("Notification")->ActiveSelf());
    health->ApplyDamage(40);
    ASSERT_EQ(health->HP, 60);

    Click(kRewardButton);
    EXPECT_EQ(health->HP, 100);
    EXPECT_EQ(Count("RewardHandler"), 1);
    EXPECT_EQ(Count("Anal report"), 1);
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_TRUE(Find("RewardCooldown")->ActiveSelf());

    eng::Time::SetTimeScale(0.5f);
    tw.Step(60);
    EXPECT_EQ(cooldown->text, "00:59");
    // A second click inside the cooldown does nothing (the button is hidden; asking anyway too).
    health->ApplyDamage(40);
    Click(kRewardButton);
    Get<eng::ui::Button>("RewardButton")->onClick.Invoke();
    EXPECT_EQ(health->HP, 60);
    EXPECT_EQ(Shows(), 1);
    EXPECT_EQ(Count("RewardHandler"), 1);

    tw.Step(59 * 60);
    EXPECT_EQ(cooldown->text, "00:00");
    tw.Step(2);
    EXPECT_TRUE(button->ActiveSelf()) << "the cooldown's end brings the button back";
}

}  // namespace
