/*
 * Checks how the forms of `SendEvent` turn a name, an event type and parameters into what the
 * custom-event SDK receives. A send goes through static state straight to the scripted SDK, which
 * records it in `events->sent`, so no gateway or frame step is needed. Spaces are replaced in the
 * value of a one-parameter send, but not in event names or in a ready-made map.
 */
#include <functional>

#include "engine/core/SceneLoader.h"
#include "tests/game/analytics/AnalyticsFixture.h"
#include "game/analytics/SendEvent.h"

namespace {

using Params = AnalyticsSender::ParameterMap;

struct SendCase {
    const char* what;
    std::function<void()> send;
    std::string name;
    Params params;
    // Tells a send without parameters from one with an empty map, which `params` alone could not
    // show.
    bool withParams;
    // The complete list of lines in order; an empty one means the send must log nothing.
    std::vector<std::string> logs;
};

// No gateway exists in these: the sends touch only static state and the SDKs.
TEST_F(AnalyticsTest, EachSendFormSendsItsNameParametersAndLogLines) {
    // The typed one-parameter form logs twice, first with the raw value and then with the sent
    // one: "Big Red Gun" becomes "Big_Red_Gun" only in the second line. The named form logs the
    // key without its value.
    const SendCase cases[] = {
        {"bare name keeps its spaces", [] { AnalyticsSender::SendEvent("Big Boss_Death"); }, "Big Boss_Death", {},
         false, {"<color=green>Analytics: Big Boss_Death</color>"}},
        {"typed, one parameter", [] { AnalyticsSender::SendEvent(AnalyticsEventType::ItemSelected, "item", "Big Red Gun"); },
         "ItemSelected", {{"item", "Big_Red_Gun"}}, true,
         {"ItemSelected Big Red Gun", "<color=green>Analytics: ItemSelected, {item: Big_Red_Gun}</color>"}},
        {"named, one parameter", [] { AnalyticsSender::SendEvent("feeding", "type", "Shock Bot"); }, "feeding",
         {{"type", "Shock_Bot"}}, true, {"<color=green>Analytics: feeding, type</color>"}},
        {"typed, ready map sent unchanged",
         [] { AnalyticsSender::SendEvent(AnalyticsEventType::Build, Params{{"item", "Crate A"}, {"a b", "c d"}}); },
         "Build", {{"item", "Crate A"}, {"a b", "c d"}}, true, {}},
    };
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both records are emptied for each case, since the checks below expect exactly one send
        // and only that send's log lines.
        events->sent.clear();
        eng::Log::ClearCaptured();
        c.send();
        ASSERT_EQ(events->sent.size(), 1u);
        EXPECT_EQ(events->sent[0].name, c.name);
        EXPECT_EQ(events->sent[0].params, c.params);
        EXPECT_EQ(events->sent[0].withParams, c.withParams);
        EXPECT_EQ(eng::Log::Captured(), c.logs);
    }
}

TEST_F(AnalyticsTest, OneParameterSendsReuseTheMapButCarryOnlyTheirOwnPair) {
    AnalyticsSender::SendEvent(AnalyticsEventType::Build, "item", "Crate");
    AnalyticsSender::SendEvent("bossDrop", "loot", "Gold Gun");
    AnalyticsSender::SendEvent(AnalyticsEventType::ItemSelectFail, "item", "Locked   Legs");
    ASSERT_EQ(events->sent.size(), 3u);
    // Checked after all three sends, so each record must hold its own copy of the reused map. A
    // pair left over from the first send would show up as an extra "item" beside "loot" in the
    // second.
    EXPECT_EQ(events->sent[0].params, (Params{{"item", "Crate"}}));
    EXPECT_EQ(events->sent[1].params, (Params{{"loot", "Gold_Gun"}}));
    // Three spaces in a row become three underscores; runs are not merged.
    EXPECT_EQ(events->sent[2].params, (Params{{"item", "Locked___Legs"}}));
}

TEST_F(AnalyticsTest, TypedSendsUseTheConstantNamesBeforeAnyStartAndWithoutAGateway) {
    const std::pair<AnalyticsEventType, const char*> names[] = {
        {AnalyticsEventType::Build, "Build"},   {AnalyticsEventType::ItemSelected, "ItemSelected"},
        {AnalyticsEventType::ItemSelectFail, "ItemSelectFail"}, {AnalyticsEventType::UI, "UI"},
        {AnalyticsEventType::Reward, "Reward"}, {AnalyticsEventType::Death, "Death"}};
    for (auto [type, name] : names) AnalyticsSender::SendEvent(type, "k", "v");
    // A gateway that exists but has not started yet changes nothing.
    service->answer = eng::sdk::ScriptedAnalyticsService::Answer::Held;
    Boot();
    // `Boot` loads the scene but steps no frame, so the gateway exists and has not started.
    ASSERT_FALSE(AnalyticsSender::Instance->Started());
    AnalyticsSender::SendEvent(AnalyticsEventType::Reward, Params{{"id", "x"}});

    // Six sends from the loop and one after the boot.
    ASSERT_EQ(events->sent.size(), 7u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(events->sent[i].name, names[i].second);
    EXPECT_EQ(events->sent[6].name, "Reward");
}

TEST_F(AnalyticsTest, TheSentinelTypeIsDroppedWithAnError) {
    AnalyticsSender::SendEvent(AnalyticsEventType::LAST, "item", "x");
    AnalyticsSender::SendEvent(AnalyticsEventType::LAST, Params{{"item", "x"}});
    EXPECT_TRUE(events->sent.empty());
    // One error for each overload, the single pair and the ready map. The 6 in the message is the
    // value of `LAST`, which follows the six real types numbered from 0.
    EXPECT_EQ(eng::Log::Errors(), 2);
    EXPECT_TRUE(eng::Log::Contains("Analytics: no event type 6; event dropped"));
}

TEST_F(AnalyticsTest, RemoveSpacesReplacesEverySpaceAndNothingElse) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"Crate", "Crate"}, {" a  b ", "_a__b_"}, {"tab\there", "tab\there"}, {"Ünïcode name", "Ünïcode_name"}};
    for (auto [in, out] : cases) EXPECT_EQ(AnalyticsSender::RemoveSpaces(in), out) << in;
}

TEST_F(AnalyticsTest, SendEventComponentSendsItsMessageFromASceneCall) {
    tw.LoadSceneText(R"({"objects": [{"name": "Button", "components": [{"type": "SendEvent", "message": "Open Shop"}]}]})");
    auto* c = tw.FindInScene("Button")->GetComponent<SendEvent>();
    ASSERT_NE(c, nullptr);
    const eng::OpInfo* op = c->Type().FindOp("Send");
    ASSERT_NE(op, nullptr);
    // Looks the operation up by name and calls it with an empty argument, since the text comes
    // from the component's own `message`. It goes out as a bare send, so "Open Shop" keeps its
    // space.
    op->call(c, eng::OpArg{});
    ASSERT_EQ(events->sent.size(), 1u);
    EXPECT_EQ(events->sent[0].name, "Open Shop");
    EXPECT_FALSE(events->sent[0].withParams);
}

}  // namespace
