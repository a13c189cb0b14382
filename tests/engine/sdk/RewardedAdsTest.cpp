// The rewarded-ad SDK: the local stand-in answers from its settings after their real-time delays,
// shows a panel that closes by itself (watched) or on Escape (skipped), records every call; the
// scripted one lets a test act between answers; handlers of a destroyed requester stay silent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/sdk/AdPanel.h"
#include "engine/sdk/LocalRewardedAds.h"
#include "engine/sdk/ScriptedRewardedAds.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/sdk/Services.h"
#include "tests/support/TestWorld.h"

using namespace eng;
using namespace eng::sdk;

namespace {

const std::string kUnit = "rewarded-unit";

// What a game's ad manager hears, in order.
class AdListener : public Component {
    ENG_COMPONENT(AdListener, Component)
public:
    // Each handler flattens an event to its name plus at most one payload value, so one vector
    // comparison checks both the order and the content of everything raised.
    std::vector<std::string> heard;
    // Passes this component as the owner of all eight subscriptions. The tests that destroy a
    // listener depend on that, because nothing here ever unsubscribes by hand.
    void Follow(RewardedAds& ads) {
        ads.OnSdkInitialized.Add(this, &AdListener::Initialized);
        ads.OnAdLoaded.Add(this, &AdListener::Loaded);
        ads.OnAdLoadFailed.Add(this, &AdListener::LoadFailed);
        ads.OnAdDisplayed.Add(this, &AdListener::Displayed);
        ads.OnAdRevenuePaid.Add(this, &AdListener::Revenue);
        ads.OnAdReceivedReward.Add(this, &AdListener::Reward);
        ads.OnAdHidden.Add(this, &AdListener::Hidden);
        ads.OnAdFailedToDisplay.Add(this, &AdListener::DisplayFailed);
    }
    void Initialized() { heard.push_back("initialized"); }
    void Loaded(const std::string& u, const AdInfo&) { heard.push_back("loaded " + u); }
    // Keeps only the code, which the tests compare with the aderror constants turned into text in
    // the same way.
    void LoadFailed(const std::string&, const AdError& e) { heard.push_back("loadFailed " + std::to_string(e.code)); }
    void Displayed(const std::string&, const AdInfo&) { heard.push_back("displayed"); }
    void Revenue(const std::string&, const AdInfo& i) { heard.push_back("revenue " + i.networkName); }
    void Reward(const std::string&, const AdReward& r, const AdInfo&) { heard.push_back("reward " + std::to_string(r.amount)); }
    void Hidden(const std::string&, const AdInfo&) { heard.push_back("hidden"); }
    void DisplayFailed(const std::string&, const AdError& e, const AdInfo&) {
        heard.push_back("displayFailed " + std::to_string(e.code));
    }
};

// Parses the call log as one JSON value per line. A file that can't be opened yields an empty
// vector, because the first getline fails, and a closing newline adds no extra entry.
std::vector<Json> ReadLines(const std::string& path) {
    std::vector<Json> out;
    std::ifstream f(path);
    for (std::string line; std::getline(f, line);) out.push_back(Json::parse(line));
    return out;
}

class LocalAds : public ::testing::Test {
protected:
    // The tests that close a panel with Escape need the input module in the engine before they
    // step the world.
    LocalAds() { tw.engine().AddModule<input::InputModule>(); }
    // Input state is reached through static functions and outlives the fixture's world, so it is
    // reset here to keep a pressed key from reaching the next test.
    ~LocalAds() override { input::InputSystem::Reset(); }
    std::shared_ptr<LocalRewardedAds> Make(SdkSettings::Ads a) {
        SdkSettings s;
        s.ads = a;
        auto ads = std::make_shared<LocalRewardedAds>(s, Paths::DataPath(kCallLogFile));
        listener = tw.Create("Manager")->AddComponent<AdListener>();
        listener->Follow(*ads);
        return ads;
    }
    void Ready(LocalRewardedAds& ads) {
        ads.Initialize();
        tw.Step(2, 0.01f);
        ads.LoadRewardedAd(kUnit);
        tw.Step(2, 0.01f);
        ASSERT_TRUE(ads.IsRewardedAdReady(kUnit));
        listener->heard.clear();
    }
    // Looks the panel up by name on each call, so a null result means that the world holds no such
    // object at that moment.
    GameObject* Panel() { return tw.world().Find("Ad panel"); }

    testing_support::TestWorld tw;
    AdListener* listener = nullptr;
};

TEST_F(LocalAds, AWatchedAdPaysThenRewardsThenClosesAndTheNextMustLoad) {
    SdkSettings::Ads a;
    a.initializeDelayMs = 100;
    a.loadDelayMs = 300;
    a.showSeconds = 2;
    auto ads = Make(a);
    ads->Initialize();
    // Five frames make 50 ms of the 100 ms delay, and the six that follow bring it to 110 ms. The
    // spare frame keeps the check off the exact boundary. The load below is tested the same way,
    // at 200 ms and 310 ms of its 300 ms.
    tw.Step(5, 0.01f);
    EXPECT_FALSE(ads->IsInitialized());
    tw.Step(6, 0.01f);
    EXPECT_TRUE(ads->IsInitialized());
    ads->LoadRewardedAd(kUnit);
    tw.Step(20, 0.01f);
    EXPECT_FALSE(ads->IsRewardedAdReady(kUnit)) << "still loading after 200 ms";
    tw.Step(11, 0.01f);
    EXPECT_TRUE(ads->IsRewardedAdReady(kUnit));

    ads->ShowRewardedAd(kUnit);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"initialized", "loaded " + kUnit}))
        << "nothing is raised inside the call";
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(ads->IsRewardedAdReady(kUnit)) << "the shown ad is used up";
    // 1.5 s into a 2 s ad. The four entries are initialized, loaded, displayed and revenue, so the
    // payment comes with the display and does not wait for the end. The next 60 frames pass the 2
    // s mark and bring the reward and then the close.
    tw.Step(150, 0.01f);
    EXPECT_EQ(listener->heard.size(), 4u) << "displayed and paid, not yet closed";
    tw.Step(60, 0.01f);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"initialized", "loaded " + kUnit, "displayed",
                                                          "revenue LocalNetwork", "reward 1", "hidden"}));
    // The panel gets one more frame to disappear after the close was reported.
    tw.Step();
    EXPECT_EQ(Panel(), nullptr);

    std::vector<std::string> calls, callbacks;
    // A log line holds either a call or a callback. They are split into two lists so that each
    // order is checked without fixing how the two interleave.
    for (const Json& l : ReadLines(Paths::DataPath(kCallLogFile))) {
        EXPECT_EQ(l["sdk"], "ads");
        if (l.contains("call")) calls.push_back(l["call"]);
        else callbacks.push_back(l["callback"]);
    }
    // The test's own readiness queries are logged too: two before the show and one after it.
    // Adding or removing such a query above changes this list, while the IsInitialized checks
    // leave no entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"Initialize", "LoadRewardedAd", "IsRewardedAdReady",
                                               "IsRewardedAdReady", "ShowRewardedAd", "IsRewardedAdReady"}));
    EXPECT_EQ(callbacks, (std::vector<std::string>{"OnSdkInitialized", "OnAdLoaded", "OnAdDisplayed",
                                                   "OnAdRevenuePaid", "OnAdReceivedReward", "OnAdHidden"}));
}

TEST_F(LocalAds, EscapeSkipsTheAdWithoutAReward) {
    SdkSettings::Ads a;
    // Far longer than the frames stepped below, so only the key press can end this ad.
    a.showSeconds = 30;
    auto ads = Make(a);
    Ready(*ads);
    ads->ShowRewardedAd(kUnit);
    tw.Step(10, 0.01f);
    input::PressKey(input::Key::Escape, true);
    tw.Step();
    input::PressKey(input::Key::Escape, false);
    tw.Step(2);
    // The revenue entry remains although the ad was skipped, since it was raised along with the
    // display. Only the reward is withheld.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"displayed", "revenue LocalNetwork", "hidden"}));
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(LocalAds, NoFillFailedShowsAndShowingUnloadedAdsAnswerWithErrors) {
    SdkSettings::Ads a;
    // A rate of 0 refuses every load, so once initialisation is done the error must change from
    // NotInitialized to NoFill.
    a.fillRate = 0;
    auto ads = Make(a);
    ads->LoadRewardedAd(kUnit);  // before initialising
    tw.Step();
    ads->Initialize();
    tw.Step();
    ads->LoadRewardedAd(kUnit);
    tw.Step();
    EXPECT_FALSE(ads->IsRewardedAdReady(kUnit));
    ads->ShowRewardedAd(kUnit);
    // The three entries are the early load failure, the initialisation and the refused load. The
    // failed show adds the fourth one frame later.
    EXPECT_EQ(listener->heard.size(), 3u) << "the failure comes later, not inside the call";
    tw.Step();
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"loadFailed " + std::to_string(aderror::NotInitialized), "initialized",
                                        "loadFailed " + std::to_string(aderror::NoFill),
                                        "displayFailed " + std::to_string(aderror::NotReady)}));
    EXPECT_EQ(Panel(), nullptr);

    SdkSettings::Ads broken;
    // Here the load succeeds and the show itself fails, which must give DisplayFailed and not the
    // NotReady of the case above.
    broken.showFails = true;
    auto ads2 = Make(broken);
    Ready(*ads2);
    ads2->ShowRewardedAd(kUnit);
    tw.Step();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"displayFailed " + std::to_string(aderror::DisplayFailed)}));
    EXPECT_FALSE(ads2->IsRewardedAdReady(kUnit)) << "a failed show uses the ad up; the game loads again";
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(LocalAds, AnswersAfterTheStandInIsGoneOrTheRequesterIsDestroyedReachNobody) {
    SdkSettings::Ads a;
    a.showSeconds = 0.1f;
    auto ads = Make(a);
    Ready(*ads);
    ads->ShowRewardedAd(kUnit);
    Destroy(&listener->gameObject());
    tw.Step(20, 0.01f);
    EXPECT_EQ(Panel(), nullptr) << "the ad ran its course";
    EXPECT_EQ(ads->OnAdHidden.Count(), 0u) << "the destroyed listener was dropped when the close was raised";

    SdkSettings::Ads slow;
    slow.loadDelayMs = 100;
    slow.showSeconds = 0.1f;
    auto ads2 = Make(slow);
    ads2->Initialize();
    tw.Step(2, 0.01f);
    ads2->LoadRewardedAd(kUnit);
    ads2.reset();  // the game shut the SDK down with an answer pending
    // 200 ms of frames run well past the 100 ms load delay, so a pending answer that survived the
    // reset would show up as a loaded entry.
    tw.Step(20, 0.01f);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"initialized"}));

    auto ads3 = Make(a);
    Ready(*ads3);
    ads3->ShowRewardedAd(kUnit);
    tw.Step();
    ads3.reset();  // gone while its panel is up
    tw.Step(20, 0.01f);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"displayed", "revenue LocalNetwork"}));
}

TEST_F(LocalAds, TheMediationDebugViewIsLeftOutOfReleaseBuilds) {
    auto ads = Make({});
    // The expected result depends on NDEBUG. With it the call only logs a message and opens
    // nothing; without it a panel of the same name appears and Escape closes it.
    ads->ShowMediationDebugger();
    tw.Step();
#ifdef NDEBUG
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_TRUE(Log::Contains("left out of release builds"));
#else
    ASSERT_NE(Panel(), nullptr);
    input::PressKey(input::Key::Escape, true);
    tw.Step(2);
    input::PressKey(input::Key::Escape, false);
    EXPECT_EQ(Panel(), nullptr);
#endif
}

TEST_F(LocalAds, SettingsComeFromTheAdsEntryWithTheDataFolderOverride) {
    std::filesystem::path dir = tw.DataDir();
    std::ofstream(dir / "builtin.json") << R"({"ads": {"fillRate": 0.5, "showSeconds": 3, "network": "A",
        "delaysMs": {"initialize": 100, "load": 200}}})";
    // Overrides just some of the keys. The fill rate and the load delay change, while showSeconds,
    // network and the initialize delay keep the first file's values, which shows that the nested
    // delaysMs object is merged too.
    std::ofstream(dir / "override.json") << R"({"ads": {"fillRate": 0, "showFails": true, "delaysMs": {"load": 5}}})";
    SdkSettings s = SdkSettings::Load((dir / "builtin.json").string(), (dir / "override.json").string());
    EXPECT_EQ(s.ads.fillRate, 0);
    EXPECT_TRUE(s.ads.showFails);
    EXPECT_FLOAT_EQ(s.ads.showSeconds, 3);
    EXPECT_EQ(s.ads.network, "A");
    EXPECT_EQ(s.ads.initializeDelayMs, 100);
    EXPECT_EQ(s.ads.loadDelayMs, 5);

    // Drops messages from the loads above, so the two log checks can match only what Apply writes.
    Log::ClearCaptured();
    SdkSettings bad;
    // One document with a value out of range, a misspelt key and a wrong type. Each is turned down
    // separately and the fields keep their defaults.
    bad.Apply(Json::parse(R"({"ads": {"fillRate": 2, "showSecs": 1, "initializes": "no"}})"), "t.json");
    EXPECT_EQ(bad.ads.fillRate, 1.0);
    EXPECT_TRUE(bad.ads.initializes);
    EXPECT_TRUE(Log::Contains("SDK settings t.json: 'ads.fillRate' must be a number from 0 to 1"));
    EXPECT_TRUE(Log::Contains("unknown entry 'ads.showSecs' ignored"));

    SdkSettings shipped = SdkSettings::Load();
    EXPECT_EQ(shipped.ads.fillRate, 1.0) << "the shipped file fills every request";
}

TEST_F(LocalAds, TheServicesHandOutTheLocalStandInUntilOneIsInstalled) {
    // The installed SDK is static state, so the test resets it on entry to start from the default,
    // and again on exit to keep the scripted one from later tests.
    Services::Reset();
    auto local = Services::RewardedAdsSdk();
    EXPECT_NE(dynamic_cast<LocalRewardedAds*>(local.get()), nullptr);
    auto scripted = std::make_shared<ScriptedRewardedAds>();
    Services::Install(std::shared_ptr<RewardedAds>(scripted));
    EXPECT_EQ(Services::RewardedAdsSdk().get(), scripted.get());
    Services::Reset();
}

// ---- scripted ----

TEST(ScriptedAds, HeldAnswersLetATestActBetweenRewardAndClose) {
    testing_support::TestWorld tw;
    // No frame is stepped in this test. The scripted SDK answers inside the call unless told to
    // hold, so the ad is ready straight after the two requests.
    ScriptedRewardedAds ads;
    auto* manager = tw.Create("Manager")->AddComponent<AdListener>();
    auto* requester = tw.Create("Button")->AddComponent<AdListener>();
    manager->Follow(ads);
    requester->Follow(ads);
    ads.Initialize();
    ads.LoadRewardedAd(kUnit);
    ASSERT_TRUE(ads.IsRewardedAdReady(kUnit));

    ads.answer = ScriptedRewardedAds::Answer::Held;
    ads.ShowRewardedAd(kUnit);
    // The held answers are displayed, revenue, reward and hidden, and each ReleaseHeld delivers
    // the next one in that order.
    EXPECT_EQ(ads.HeldAnswers(), 4u);
    ads.ReleaseHeld();  // displayed
    ads.ReleaseHeld();  // revenue
    // Destroyed with the reward and the close still held, so ReleaseAll has to pass over this
    // handler and still reach the manager.
    Destroy(&requester->gameObject());
    ads.ReleaseAll();
    EXPECT_EQ(manager->heard.back(), "hidden");
    // Initialized and loaded from the setup plus the four answers of the show.
    EXPECT_EQ(manager->heard.size(), 6u);
    EXPECT_EQ(ads.OnAdReceivedReward.Count(), 1u) << "the destroyed requester's handler is gone";
    EXPECT_EQ(ads.CallNames(),
              (std::vector<std::string>{"Initialize", "LoadRewardedAd", "IsRewardedAdReady", "ShowRewardedAd"}));

    ads.answer = ScriptedRewardedAds::Answer::AtOnce;
    manager->heard.clear();
    // The first show used the ad up and nothing was loaded since, so this one fails at once with
    // NotReady.
    ads.ShowRewardedAd(kUnit);
    EXPECT_EQ(manager->heard, (std::vector<std::string>{"displayFailed " + std::to_string(aderror::NotReady)}));
    ads.fills = false;
    ads.LoadRewardedAd(kUnit);
    ads.watched = false;
    EXPECT_EQ(manager->heard.back(), "loadFailed " + std::to_string(aderror::NoFill));
}

}  // namespace
