/*
 * Lets ad tests drive the game's ad code against a scripted SDK and then count the SDK calls and
 * log lines it caused. The ad and analytics statics, the installed service and the log capture
 * outlive a single test, so the fixture sets them up in its constructor and clears them in its
 * destructor. A test calls BringUp first, then acts and counts.
 */
#pragma once
// A fresh world with the scripted ad SDK installed, the ads' static state cleared and a manager
// brought up (its 3 s start wait stepped through).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/sdk/ScriptedRewardedAds.h"
#include "engine/sdk/Services.h"
#include "engine/ui/Graphic.h"
#include "game/ads/AdsInit.h"
#include "game/ads/OnRewardedStatic.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/core/ui/IPublicTimer.h"
#include "tests/support/TestWorld.h"

// A local timer a test sets by hand.
class FakePublicTimer : public eng::Component, public IPublicTimer {
    ENG_COMPONENT(FakePublicTimer, eng::Component)
public:
    // Setting the value raises no event; a test that needs listeners to react must also fire
    // `updated`.
    TimeSpan value{0};
    eng::Event<TimeSpan> updated;
    TimeSpan Timer() const override { return value; }
    eng::Event<TimeSpan>& OnTimerUpdated() override { return updated; }
    void SetOnTimerUpdated(const eng::Event<TimeSpan>& e) override { updated = e; }
};

class AdsTest : public ::testing::Test {
protected:
    AdsTest() {
        ResetAll();
        // The service and the fixture share one object, so calls made by the game show up in
        // `sdk`.
        eng::sdk::Services::Install(std::static_pointer_cast<eng::sdk::RewardedAds>(sdk));
        eng::Log::Capture(true);
        eng::Log::ClearCaptured();
    }
    ~AdsTest() override {
        eng::Log::Capture(false);
        eng::sdk::Services::Reset();
        ResetAll();
    }
    static void ResetAll() {
        AdsInit::ResetStatics();
        OnRewardedStatic::ResetStatics();
        AnalyticsSender::ResetStatics();
    }

    AdsInit* BringUp() {
        eng::GameObject* o = tw.Create("Ads");
        AdsInit* ads = o->AddComponent<AdsInit>();
        // Slightly more than the 3 s wait, so that rounding in the summed frame times can't leave
        // it unfinished.
        tw.StepSeconds(3.1f);
        return ads;
    }
    int CountCalls(const std::string& name) const {
        auto calls = sdk->CallNames();
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
    static int CountLog(const std::string& line) {
        const auto& c = eng::Log::Captured();
        // Matches whole lines exactly, among those captured since the constructor cleared the log.
        return static_cast<int>(std::count(c.begin(), c.end(), line));
    }
    eng::ui::Text* MakeText(const char* name, eng::GameObject* parent = nullptr) {
        return tw.Create(name, parent)->AddComponent<eng::ui::Text>();
    }

    testing_support::TestWorld tw;
    std::shared_ptr<eng::sdk::ScriptedRewardedAds> sdk = std::make_shared<eng::sdk::ScriptedRewardedAds>();
};
