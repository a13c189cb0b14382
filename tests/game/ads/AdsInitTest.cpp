/*
 * Drives the ad manager against a scripted ad SDK and checks the path from a reward request to its
 * grant. `BringUp` yields a started manager, `ShowRewardedS` sends the request in, and the
 * scripted SDK answers inside that call unless a test sets its answer to Held. A granted reward
 * starts a cooldown that later requests run into. Time moves only when a test steps the world, so
 * each wait is exact to a few frames. SDK flags such as `fills` have to be set before the load or
 * show they are meant to affect.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/ads/RewardedButton.h"
#include "game/ads/RewardTimer.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

TEST_F(AdsTest, StartsTheSdkAfterThreeSecondsAndKeepsAnAdLoaded) {
    eng::GameObject* o = tw.Create("Ads");
    o->AddComponent<AdsInit>();
    tw.StepSeconds(2.9f);
    // The two steps bracket the three-second start delay: nothing has happened at 2.9 s and
    // everything has by 3.1 s. The margin keeps the check clear of frame rounding.
    EXPECT_EQ(CountCalls("Initialize"), 0);
    EXPECT_FALSE(AdsInit::IsInited);
    tw.StepSeconds(0.2f);
    EXPECT_TRUE(AdsInit::IsInited);
    EXPECT_EQ(CountCalls("SetTestDeviceAdvertisingIdentifiers"), 1);
    EXPECT_EQ(CountCalls("LoadRewardedAd"), 1);
    EXPECT_TRUE(AdsInit::IsRewardedReady());
    EXPECT_TRUE(o->IsPersistent());
}

TEST_F(AdsTest, AGrantRunsOnceOnTheRewardAndTheCooldownDropsTheNextRequest) {
    AdsInit* ads = BringUp();
    int first = 0, second = 0, shows = 0;
    OnRewardedStatic::OnRewardShow += [&] { ++shows; };
    AdsInit::ShowRewardedS([&] { ++first; });
    // No frame is stepped between the request and these checks, so the grant, the show event and
    // the cooldown start all happen within the `ShowRewardedS` call.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(CountLog("RewardHandler"), 1);
    EXPECT_EQ(CountLog("RewardDelay"), 1);
    EXPECT_EQ(ads->Timer(), std::chrono::seconds(60));
    // The shown ad was replaced by a fresh one; the cooldown still drops the request.
    ASSERT_TRUE(AdsInit::IsRewardedReady());
    AdsInit::ShowRewardedS([&] { ++second; });
    tw.StepSeconds(5);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(CountCalls("ShowRewardedAd"), 1);
    // The dropped request must not leave its callback subscribed either; a leftover one would run
    // on the next reward, for an ad its caller never got.
    EXPECT_EQ(AdsInit::OnRewardedGet.Count(), 0u);
    // The revenue report reached the gateway's record.
    EXPECT_EQ(ads->LastRevenue().Currency, "USD");
    EXPECT_EQ(ads->LastRevenue().Network, "Scripted");
    EXPECT_EQ(ads->LastRevenue().UnitId, AdsInit::adUnitIdRewarded);
    EXPECT_DOUBLE_EQ(ads->LastRevenue().Value, 0.01);
    EXPECT_EQ(CountLog("Anal report"), 1);
}

TEST_F(AdsTest, NoAdLoadedDropsTheRequestWithoutAnswer) {
    // Set before `BringUp`, because the first load already happens there.
    sdk->fills = false;
    BringUp();
    int granted = 0;
    AdsInit::ShowRewardedS([&] { ++granted; });
    EXPECT_EQ(CountCalls("ShowRewardedAd"), 0);
    EXPECT_EQ(AdsInit::OnRewardedGet.Count(), 0u);
    EXPECT_EQ(granted, 0);
}

// The cooldown counts real seconds, whatever the time scale.
class CooldownTest : public AdsTest, public ::testing::WithParamInterface<float> {};

TEST_P(CooldownTest, TextShowsFiftyNineAfterOneSecondAndZeroAtSixty) {
    AdsInit* ads = BringUp();
    eng::ui::Text* text = MakeText("Cooldown");
    eng::GameObject* holder = &text->gameObject();
    // The holder stays inactive until the text is set and the listeners are attached, so the timer
    // is first enabled with everything in place and no report is missed.
    holder->SetActive(false);
    RewardTimer* rt = holder->AddComponent<RewardTimer>();
    rt->SetTimerField(text);
    AdsInit::ShowRewardedS(nullptr);
    ASSERT_EQ(ads->Timer(), std::chrono::seconds(60));

    std::vector<long long> reports;
    ads->OnTimerUpdated() += [&](TimeSpan t) { reports.push_back(WholeSeconds(t)); };
    // No remaining time is negative, so -1 can mark the end event in the same list and the order
    // of the two kinds of report stays visible.
    rt->OnTimerEnds += [&] { reports.push_back(-1); };
    holder->SetActive(true);
    ASSERT_TRUE(holder->ActiveSelf());

    eng::Time::SetTimeScale(GetParam());
    // 59 frames are about 0.98 s, just short of the first tick, and the two after them reach about
    // 1.02 s. With a time scale of 0 scaled time stands still, so the tick can only come from
    // unscaled time.
    tw.Step(59, 1.0f / 60.0f);
    EXPECT_TRUE(reports.empty());
    tw.Step(2, 1.0f / 60.0f);  // one real second
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), 59);
    EXPECT_EQ(text->text, "00:59");
    EXPECT_EQ(ads->Timer(), std::chrono::seconds(59));
    // Together with the 61 frames before, this makes 3603 frames or 60.05 s, three frames past the
    // end of the cooldown.
    tw.Step(59 * 60 + 2, 1.0f / 60.0f);
    eng::Time::SetTimeScale(1);
    EXPECT_EQ(ads->Timer(), std::chrono::seconds(0));
    // The last step and the end both report zero, and the text ends on each.
    ASSERT_GE(reports.size(), 5u);
    // Stepping back five from the end is only valid because the assertion above stops the test on
    // a shorter list.
    const std::vector<long long> tail(reports.end() - 5, reports.end());
    EXPECT_EQ(tail, (std::vector<long long>{1, 0, -1, 0, -1}));
    EXPECT_TRUE(AdsInit::IsRewardedAvailable());
    EXPECT_EQ(text->text, "00:00");
}

INSTANTIATE_TEST_SUITE_P(TimeScales, CooldownTest, ::testing::Values(1.0f, 0.5f, 0.0f));

TEST_F(AdsTest, ARewardRestartsARunningCooldown) {
    AdsInit* ads = BringUp();
    AdsInit::ShowRewardedS(nullptr);
    // 601 frames are just over ten seconds, so 60 has dropped to 50. The reward below sets it back
    // to 60 rather than adding to it, giving 60 and not 110.
    tw.Step(10 * 60 + 1);
    EXPECT_EQ(ads->Timer(), std::chrono::seconds(50));
    ads->HandleUserEarnedReward();
    EXPECT_EQ(ads->Timer(), std::chrono::seconds(60));
    // One second after the restart a single second is gone. If the earlier countdown were still
    // running beside the new one, the timer would fall faster than that.
    tw.Step(60 + 1);
    EXPECT_EQ(ads->Timer(), std::chrono::seconds(59));
}

TEST_F(AdsTest, FailedLoadsRetryWithADoublingWaitCappedAt64Seconds) {
    const int expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    // The argument is the number of failed attempts so far, counted from 1: the sixth gives 64 and
    // the seventh and eighth stay there.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(AdsInit::RetryDelaySeconds(i + 1), expected[i]) << i + 1;

    sdk->fills = false;
    AdsInit* ads = BringUp();
    ASSERT_EQ(CountCalls("LoadRewardedAd"), 1);
    int loads = 1;
    for (int wait : {2, 4, 8, 16, 32, 64, 64}) {
        // Each check sits the same fraction of a second past the load before it.
        tw.StepSeconds(static_cast<float>(wait) - 0.2f);
        EXPECT_EQ(CountCalls("LoadRewardedAd"), loads) << "too early for the retry after " << wait << " s";
        tw.StepSeconds(0.2f);
        // The expected count rises here, so the next round's early check compares against the load
        // just made. The macro evaluates its argument once, which makes the increment safe to put
        // inside it.
        EXPECT_EQ(CountCalls("LoadRewardedAd"), ++loads) << "no retry after " << wait << " s";
    }
    EXPECT_EQ(ads->RetryAttempts(), 8);  // the first load and seven retries
    // A load that fills resets the back-off.
    sdk->fills = true;
    // With eight failures the pending wait is 64 s, so this step just covers the retry, which now
    // fills.
    tw.StepSeconds(64.1f);
    EXPECT_EQ(ads->RetryAttempts(), 0);
    EXPECT_TRUE(AdsInit::IsRewardedReady());
}

TEST_F(AdsTest, AnAdClosedWithoutRewardLeavesNoGrantForTheNextReward) {
    BringUp();
    int skipped = 0, watched = 0;
    sdk->watched = false;
    AdsInit::ShowRewardedS([&] { ++skipped; });
    EXPECT_EQ(AdsInit::OnRewardedGet.Count(), 0u);
    sdk->watched = true;
    // This show goes ahead because the skipped ad gave no reward and so started no cooldown. Had
    // the first callback stayed subscribed, this reward would run both and `skipped` would be 1.
    AdsInit::ShowRewardedS([&] { ++watched; });
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(watched, 1);
}

TEST_F(AdsTest, AnAdThatFailsToDisplayGrantsNothingAndLoadsAgain) {
    BringUp();
    sdk->showSucceeds = false;
    int granted = 0;
    AdsInit::ShowRewardedS([&] { ++granted; });
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(AdsInit::OnRewardedGet.Count(), 0u);
    // One load comes from `BringUp` and one follows the failed display. No cooldown starts, so the
    // new ad is available at once.
    EXPECT_EQ(CountCalls("LoadRewardedAd"), 2);
    EXPECT_TRUE(AdsInit::IsRewardedAvailable());
}

TEST_F(AdsTest, AButtonGoneBeforeTheRewardGrantsNothing) {
    BringUp();
    // Holding the answer opens a gap between the show and the reward in which the button can be
    // destroyed.
    sdk->answer = eng::sdk::ScriptedRewardedAds::Answer::Held;
    eng::GameObject* b = tw.Create("Button");
    b->AddComponent<eng::ui::Button>();
    RewardedButton* rb = b->AddComponent<RewardedButton>();
    rb->ItemId = "HealthBoost";
    int gets = 0;
    OnRewardedStatic::OnGet += [&](const std::string&) { ++gets; };
    rb->Interact();
    eng::Destroy(b);
    tw.Step();
    sdk->ReleaseAll();
    EXPECT_EQ(gets, 0);
    // The reward did arrive, so the zero above comes from the missing button and not from a
    // missing answer.
    EXPECT_EQ(CountLog("RewardHandler"), 1);
}

TEST_F(AdsTest, AButtonPressGrantsItsItemOnceAndSendsItsEvent) {
    BringUp();
    eng::GameObject* b = tw.Create("Button");
    eng::ui::Button* button = b->AddComponent<eng::ui::Button>();
    RewardedButton* rb = b->AddComponent<RewardedButton>();
    rb->ItemId = "HealthBoost";
    std::vector<std::string> got;
    int rewarded = 0;
    OnRewardedStatic::OnGet += [&](const std::string& id) { got.push_back(id); };
    rb->OnRewarded.runtime += [&] { ++rewarded; };
    button->onClick.Invoke();
    // The second click falls into the cooldown the first one started, which is why a single show
    // and a single grant remain.
    button->onClick.Invoke();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "HealthBoost");
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(CountCalls("ShowRewardedAd"), 1);
}

TEST_F(AdsTest, DisabledAdsGrantAtOnceWithoutShowing) {
    BringUp();
    AdsInit::DemoDisableAds();
    int granted = 0;
    AdsInit::ShowRewardedS([&] { ++granted; });
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(CountCalls("ShowRewardedAd"), 0);
}

TEST_F(AdsTest, ASecondManagerGoesAndLeavesTheFirstOnesCallbacks) {
    AdsInit* ads = BringUp();
    eng::GameObject* dup = tw.Create("Ads2");
    dup->AddComponent<AdsInit>();
    // Four seconds would be enough for the duplicate's own three-second start, yet `Initialize`
    // stays at one call.
    tw.StepSeconds(4);
    EXPECT_EQ(AdsInit::Instance.Get(), ads);
    EXPECT_TRUE(AdsInit::IsInited);
    EXPECT_EQ(CountCalls("Initialize"), 1);
    int granted = 0;
    AdsInit::ShowRewardedS([&] { ++granted; });
    EXPECT_EQ(granted, 1);
    // The manager's own end does detach them.
    eng::Destroy(&ads->gameObject());
    tw.Step();
    EXPECT_FALSE(AdsInit::IsInited);
    // The SDK object outlives the manager here, so a handler left attached would be called on a
    // destroyed component.
    EXPECT_EQ(sdk->OnAdReceivedReward.Count(), 0u);
}

}  // namespace
