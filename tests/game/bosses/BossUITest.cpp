// The boss HUD fed through the boss hub: the bars follow the attached boss health (the main bar
// at once, the sub-bar after its delay), a report of exactly 0 stops the following, and the
// countdown text reads "Boss fight: mm:ss".
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/bosses/BossEventsStatic.h"
#include "game/bosses/BossUI.h"
#include "game/bosses/BossUINoMask.h"
#include "game/core/damage/Health.h"
#include "tests/support/TestWorld.h"

namespace {

// Both bars are 400 wide in the scene text below. This constant has to match that width, because
// the expected values are fractions of it.
constexpr float kFull = 400;

// This HUD shows health as the width of its bars, so the tests read sizeDelta. They raise events
// on the static hub and don't call the HUD's own update methods. The bars have their pivot at x =
// 0, which keeps the left edge in place while the width shrinks.
struct BossHud : ::testing::Test {
    testing_support::TestWorld tw{3};
    BossUINoMask* hud = nullptr;
    BossHud() {
        tw.engine().AddModule<eng::TweenModule>();
        tw.LoadSceneText(R"({"objects":[
          {"id":"hud","name":"BossHud","components":[
            {"type":"BossUINoMask","_healthFill":{"ref":"main","component":"Image"},
             "_healthSubFill":{"ref":"sub","component":"Image"},"_timerField":{"ref":"timer","component":"Text"}}],
           "children":[
            {"id":"timer","name":"Timer","components":[{"type":"RectTransform","sizeDelta":[300,30]},{"type":"Text"}]},
            {"id":"sub","name":"Sub","components":[{"type":"RectTransform","pivot":[0,0.5],"sizeDelta":[400,16]},{"type":"Image"}]},
            {"id":"main","name":"Main","components":[{"type":"RectTransform","pivot":[0,0.5],"sizeDelta":[400,16]},{"type":"Image"}]}]}]})");
        hud = tw.FindInScene("BossHud")->GetComponent<BossUINoMask>();
    }
    // The maximum is set along with the current value because the bar shows the ratio of the two.
    // Each call creates another object named Boss, so tests should keep the returned pointer and
    // not look it up by name.
    Health* MakeHealth(int hp) {
        Health* h = tw.Create("Boss")->AddComponent<Health>();
        h->SetTotalHP(hp);
        h->HP = hp;
        return h;
    }
    float MainWidth() { return tw.FindInScene("Main")->GetComponent<eng::ui::RectTransform>()->sizeDelta().x; }
    float SubWidth() { return tw.FindInScene("Sub")->GetComponent<eng::ui::RectTransform>()->sizeDelta().x; }
    eng::ui::Text* Timer() { return tw.FindInScene("Timer")->GetComponent<eng::ui::Text>(); }
};

TEST_F(BossHud, TheMainBarJumpsAndTheSubBarCatchesUpAfterItsDelay) {
    EXPECT_FALSE(Timer()->Enabled()) << "the countdown text starts hidden";
    Health* boss = MakeHealth(2000);
    // The damage comes before the HUD is attached: 1500 of 2000 must show as a width of 300
    // without any further change in health.
    boss->ApplyDamage(500);
    BossEventsStatic::OnActivateBoss.Raise(boss);
    EXPECT_FLOAT_EQ(MainWidth(), kFull * 0.75f) << "attaching shows the health it has";
    // Lets the sub-bar settle at 300, so that the delay measured next starts from a known width.
    tw.StepSeconds(1);
    EXPECT_NEAR(SubWidth(), kFull * 0.75f, 0.5f);

    boss->ApplyDamage(1000);  // 25 %
    EXPECT_FLOAT_EQ(MainWidth(), kFull * 0.25f) << "the main bar jumps";
    // After 0.15 s the sub-bar is still inside its wait of 0.2 s. The following 0.6 s bring the
    // total to 0.75 s, just past the 0.7 s that the wait and the 0.5 s move take together.
    tw.StepSeconds(0.15f);
    EXPECT_NEAR(SubWidth(), kFull * 0.75f, 0.5f) << "the sub-bar waits 0.2 s";
    tw.StepSeconds(0.6f);
    EXPECT_NEAR(SubWidth(), kFull * 0.25f, 0.5f) << "and has caught up 0.5 s later";
}

TEST_F(BossHud, ExactlyZeroStopsFollowingWhileOverkillKeepsIt) {
    struct Case {
        const char* name;
        int damage;
        bool following;
    };
    // From 1000 points, the first case lands on exactly 0 and the second on -500. Both give an
    // empty bar, but only the exact 0 ends the following.
    for (const Case& c : {Case{"killing blow to exactly 0", 1000, false}, Case{"overkill below 0", 1500, true}}) {
        SCOPED_TRACE(c.name);
        Health* boss = MakeHealth(1000);
        BossEventsStatic::OnActivateBoss.Raise(boss);
        boss->ApplyDamage(c.damage);
        tw.StepSeconds(1);
        EXPECT_FLOAT_EQ(MainWidth(), 0) << "an empty bar, never a negative one";
        EXPECT_NEAR(SubWidth(), 0, 0.5f);
        EXPECT_EQ(hud->BossHealth(), boss) << "the dead health stays stored";
        // Refilling the health shows whether the HUD still listens: a followed health brings the
        // bar back to 400, and one that was dropped leaves it at 0.
        boss->ResetHP();
        EXPECT_FLOAT_EQ(MainWidth(), c.following ? kFull : 0);
    }
}

TEST_F(BossHud, KillReportsZeroLastAndEmptiesTheBars) {
    Health* boss = MakeHealth(1000);
    BossEventsStatic::OnActivateBoss.Raise(boss);
    boss->Kill();
    tw.StepSeconds(1);
    EXPECT_FLOAT_EQ(MainWidth(), 0);
    EXPECT_NEAR(SubWidth(), 0, 0.5f);
    // Kill ends with a report of exactly 0, the value on which the HUD removes its handler.
    EXPECT_EQ(boss->OnValueChanged().Count(), 0u) << "no longer followed";
}

TEST_F(BossHud, OneHealthIsFollowedOnceAndANewOneReplacesIt) {
    Health* first = MakeHealth(1000);
    BossEventsStatic::OnActivateBoss.Raise(first);
    BossEventsStatic::OnActivateBoss.Raise(first);  // the arena boss's fight started twice
    // A second handler on the same health would not show in the bar, so the subscriptions are
    // counted directly.
    EXPECT_EQ(first->OnValueChanged().Count(), 1u);

    Health* second = MakeHealth(1000);
    BossEventsStatic::OnActivateBoss.Raise(second);
    EXPECT_EQ(first->OnValueChanged().Count(), 0u);
    // If the first health were still followed, this damage would shrink the bar to a tenth, 40
    // wide.
    first->ApplyDamage(900);
    EXPECT_FLOAT_EQ(MainWidth(), kFull) << "the old boss no longer moves the bar";
    second->ApplyDamage(100);
    EXPECT_FLOAT_EQ(MainWidth(), kFull * 0.9f);
}

TEST_F(BossHud, TheCountdownReadsMinutesAndSecondsOfTheHour) {
    BossEventsStatic::OnShowTimer.Raise();
    EXPECT_TRUE(Timer()->Enabled());
    struct Case {
        int seconds;
        const char* text;
    };
    // Whole hours are dropped and not carried into the minutes: 3600 s reads 00:00, and 3725 s,
    // which is 1 h 2 min 5 s, reads 02:05.
    for (const Case& c : {Case{90, "Boss fight: 01:30"}, Case{29, "Boss fight: 00:29"}, Case{4, "Boss fight: 00:04"},
                          Case{0, "Boss fight: 00:00"}, Case{3600, "Boss fight: 00:00"}, Case{3725, "Boss fight: 02:05"}}) {
        BossEventsStatic::OnTickTimer.Raise(c.seconds);
        EXPECT_EQ(Timer()->text, c.text) << c.seconds << " s";
    }
    BossEventsStatic::OnHideTimer.Raise();
    EXPECT_FALSE(Timer()->Enabled());
    BossEventsStatic::OnTickTimer.Raise(3);
    EXPECT_TRUE(Timer()->Enabled()) << "every tick shows it again";
}

}  // namespace

namespace {

// The older HUD, driven through its public operations only.
TEST(OldBossHud, FillsByHitPointsOverMaximumAndTheSubBarFollowsLate) {
    // This HUD is checked through the images' fillAmount and not their width, so it loads its own
    // scene and doesn't use the fixture above.
    testing_support::TestWorld tw{3};
    tw.engine().AddModule<eng::TweenModule>();
    tw.LoadSceneText(R"({"objects":[
      {"id":"hud","name":"OldHud","components":[
        {"type":"BossUI","_healthFill":{"ref":"main","component":"Image"},"_healthSubFill":{"ref":"sub","component":"Image"},
         "_timerField":{"ref":"timer","component":"Text"}}],
       "children":[
        {"id":"timer","name":"Timer","components":[{"type":"RectTransform"},{"type":"Text"}]},
        {"id":"sub","name":"Sub","components":[{"type":"RectTransform"},{"type":"Image"}]},
        {"id":"main","name":"Main","components":[{"type":"RectTransform"},{"type":"Image"}]}]}]})");
    auto* ui = tw.FindInScene("OldHud")->GetComponent<BossUI>();
    auto* main = tw.FindInScene("Main")->GetComponent<eng::ui::Image>();
    auto* sub = tw.FindInScene("Sub")->GetComponent<eng::ui::Image>();
    ui->UpdateHealth(250, 1000);
    EXPECT_FLOAT_EQ(main->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(sub->fillAmount(), 1.0f) << "the sub-bar waits";
    // Long enough for the sub-bar to finish both its wait and its move to 250 / 1000 = 0.25.
    tw.StepSeconds(0.8f);
    EXPECT_NEAR(sub->fillAmount(), 0.25f, 1e-3f);
    // Five points with a maximum of 0 have no meaningful ratio; the bar must come out empty.
    ui->UpdateHealth(5, 0);
    EXPECT_FLOAT_EQ(main->fillAmount(), 0.0f) << "no maximum: empty, not a division by zero";
    ui->UpdateTimer(90);
    EXPECT_EQ(tw.FindInScene("Timer")->GetComponent<eng::ui::Text>()->text, "Boss fight: 01:30");
}

}  // namespace
