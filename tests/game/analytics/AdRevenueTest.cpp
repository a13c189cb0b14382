/*
 * Sends one ad revenue record through the gateway before and after the analytics service is ready,
 * and checks who receives it. Attribution gets it in both cases, while the service gets an
 * `ad_impression` event only once it is initialised. The "Anal report" log line appears either
 * way.
 */
#include "tests/game/analytics/AnalyticsFixture.h"

namespace {

// The text fields all differ from each other, so a swapped pair of fields shows up in the
// comparisons.
AdRevenueEvent Record() {
    AdRevenueEvent r;
    r.Platform = "mediation";
    r.Placement = "shop";
    r.Format = "REWARDED";
    r.Network = "SomeNetwork";
    r.UnitId = "unit-42";
    r.Currency = "EUR";
    r.PriceAccuracy = "publisher_defined";
    r.Value = 0.0125;
    return r;
}

void ExpectAttribution(const eng::sdk::AdRevenue& a) {
    EXPECT_EQ(a.source, "mediation");
    EXPECT_DOUBLE_EQ(a.revenue, 0.0125);
    EXPECT_EQ(a.currency, "USD");
    EXPECT_EQ(a.network, "SomeNetwork");
    EXPECT_EQ(a.unit, "unit-42");
    EXPECT_EQ(a.placement, "shop");
}

TEST_F(AnalyticsTest, RevenueBeforeTheServiceIsInitialisedReachesOnlyAttribution) {
    // Holding the dependency answer keeps the service uninitialised, so the call list must still
    // end at that first check, with no `LogEvent` after it.
    service->answer = eng::sdk::ScriptedAnalyticsService::Answer::Held;
    Boot();
    tw.Step();
    AnalyticsSender::HandleAdRevenueEvent(Record());
    EXPECT_EQ(service->CallNames(), std::vector<std::string>{"CheckAndFixDependencies"});
    ASSERT_EQ(attribution->tracked.size(), 1u);
    ExpectAttribution(attribution->tracked[0]);
    EXPECT_EQ(eng::Log::Captured().back(), "Anal report");
}

TEST_F(AnalyticsTest, RevenueAfterTheServiceIsInitialisedIsAlsoAnAdImpression) {
    Boot();
    tw.Step(10);
    ASSERT_TRUE(AnalyticsSender::isServiceInitialized.load());
    // Drops the lines the boot logged, so the exact comparison at the end sees only the report.
    eng::Log::ClearCaptured();
    AnalyticsSender::HandleAdRevenueEvent(Record());

    auto calls = service->Calls();
    ASSERT_EQ(calls.back().name, "LogEvent");
    EXPECT_EQ(calls.back().args["name"], "ad_impression");
    // Parameters are compared as an ordered list of pairs, so changing their order in the gateway
    // fails here too.
    eng::Json expected = eng::Json::array({eng::Json::array({"platform", "mediation"}),
                                           eng::Json::array({"format", "REWARDED"}),
                                           eng::Json::array({"source", "SomeNetwork"}),
                                           eng::Json::array({"currency", "EUR"}),
                                           eng::Json::array({"value", 0.0125}),
                                           eng::Json::array({"unit_name", "unit-42"})});
    EXPECT_EQ(calls.back().args["params"], expected);
    // Index 4 is the value pair and 1 its second half. The type is checked separately because JSON
    // equality treats integers and floats of equal value as the same.
    EXPECT_TRUE(calls.back().args["params"][4][1].is_number_float());
    ASSERT_EQ(attribution->tracked.size(), 1u);
    ExpectAttribution(attribution->tracked[0]);
    EXPECT_EQ(eng::Log::Captured(), std::vector<std::string>{"Anal report"});
}

}  // namespace
