// The real game, headless, on fresh data: the welcome popup is accepted, the DAILY button opens the
// daily rewards and day 1 is claimed with a click; the shotgun is unlocked for good and in hand and
// the cell shows claimed. A second start on the same data folder keeps it claimed and grants
// nothing more that day.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/Json.h"

namespace {

namespace fs = std::filesystem;

class DailyRewardsGameTest : public ::testing::Test {
protected:
    DailyRewardsGameTest() {
        dir = fs::temp_directory_path() / ("play-daily-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "data");
    }
    ~DailyRewardsGameTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs the game headless on the shared data folder; its output, saved preferences and scene dump.
    void Play(const eng::Json& script, double seconds) {
        std::ofstream(dir / "input.json") << script.dump(1);
        const std::string cmd = std::string("\"") + GAME_BINARY + "\" --headless --seconds " + std::to_string(seconds) +
                                " --input-script \"" + (dir / "input.json").string() + "\" --dump-scene \"" +
                                (dir / "dump.json").string() + "\" --data-dir \"" + (dir / "data").string() + "\" > \"" +
                                (dir / "out.txt").string() + "\" 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "the game failed; its output is in " << (dir / "out.txt");
        std::ifstream o(dir / "out.txt");
        output.assign(std::istreambuf_iterator<char>(o), std::istreambuf_iterator<char>());
        std::ifstream p(dir / "data" / "prefs.json");
        prefs = eng::Json::parse(p, nullptr, false);
        std::ifstream d(dir / "dump.json");
        dump = eng::Json::parse(d, nullptr, false);
        ASSERT_TRUE(prefs.is_object());
        ASSERT_TRUE(dump.is_object());
    }
    int Count(const std::string& needle) const {
        int n = 0;
        for (size_t at = output.find(needle); at != std::string::npos; at = output.find(needle, at + 1)) ++n;
        return n;
    }
    int DayRewardEvents(int index) const {
        std::ifstream in(dir / "data" / "analytics.jsonl");
        int n = 0;
        for (std::string l; std::getline(in, l);)
            if (!l.empty()) n += eng::Json::parse(l, nullptr, false).value("name", "") == "DayRew" + std::to_string(index);
        return n;
    }
    static const eng::Json* Find(const eng::Json& objects, const std::string& id) {
        for (const eng::Json& o : objects) {
            if (o.value("id", "") == id) return &o;
            if (o.contains("children"))
                if (const eng::Json* f = Find(o["children"], id)) return f;
        }
        return nullptr;
    }
    bool Shown(const std::string& id) const {
        const eng::Json* o = Find(dump["objects"], id);
        EXPECT_TRUE(o) << id;
        return o && o->value("active", true);
    }
    // The look of a day cell from what is shown on it.
    std::string Look(int index) const {
        const std::string cell = "dailyRewards/day" + std::to_string(index);
        const bool claim = Shown(cell + "/claim"), lock = Shown(cell + "/lock"), check = Shown(cell + "/check");
        if (claim && !lock && !check) return "claimable";
        if (!claim && lock && !check) return "locked";
        if (!claim && !lock && check) return "claimed";
        return "mixed";
    }
    int SavedInt(const char* key) const { return prefs.contains(key) ? prefs[key].value("int", -999) : -999; }
    std::string SavedString(const char* key) const {
        return prefs.contains(key) ? prefs[key].value("string", "") : std::string("(none)");
    }

    fs::path dir;
    std::string output;
    eng::Json prefs, dump;
};

// Screen pixels from the bottom left of the 1280 x 720 screen.
eng::Json Click(double t, int x, int y) {
    return eng::Json::array({{{"t", t}, {"mouse", {x, y}}},
                             {{"t", t + 0.1}, {"mouseButton", "left"}, {"down", true}},
                             {{"t", t + 0.2}, {"mouseButton", "left"}, {"down", false}}});
}
eng::Json Script(std::initializer_list<eng::Json> clicks) {
    eng::Json all = eng::Json::array();
    for (const eng::Json& c : clicks)
        for (const eng::Json& e : c) all.push_back(e);
    return all;
}

constexpr int kDailyX = 1000, kDailyY = 610;  // the DAILY button, left of ITEMS
constexpr int kDay1ClaimX = 280, kDay1ClaimY = 238;

TEST_F(DailyRewardsGameTest, DayOneClaimedByAClickStaysClaimedAtTheNextStartThatDay) {
    // Fresh data: the welcome popup first, then the panel, then day 1's claim button.
    Play(Script({Click(3.6, 640, 235), Click(4.6, kDailyX, kDailyY), Click(5.4, kDay1ClaimX, kDay1ClaimY)}), 7);
    EXPECT_EQ(Count("Claim start"), 1);
    EXPECT_EQ(Count("Claim await end"), 1) << "the claim animation played out";
    EXPECT_EQ(DayRewardEvents(0), 1);
    EXPECT_EQ(SavedString("uit"), "Shotgun;") << "day 1 unlocks the shotgun for good";
    EXPECT_EQ(SavedString("equipedWeapon"), "Shotgun") << "and puts it in hand";
    EXPECT_EQ(SavedInt("dclmd"), 1);
    EXPECT_EQ(SavedInt("dtcs"), 0);
    EXPECT_EQ(SavedInt("fdReward"), SavedInt("ldReward"));
    EXPECT_TRUE(Shown("dailyWindow")) << "the panel is still open";
    EXPECT_EQ(Look(0), "claimed");
    for (int day = 1; day < 7; ++day) EXPECT_EQ(Look(day), "locked") << "day " << day + 1;
    const int firstDay = SavedInt("fdReward");

    // The next start, same data folder: no popup this time; the panel is opened again.
    Play(Script({Click(1.0, kDailyX, kDailyY), Click(1.8, kDay1ClaimX, kDay1ClaimY)}), 2.5);
    EXPECT_EQ(Count("Claim start"), 0) << "day 1 has no claim button any more";
    EXPECT_EQ(SavedInt("dclmd"), 1);
    EXPECT_EQ(SavedString("uit"), "Shotgun;");
    EXPECT_EQ(SavedString("equipedWeapon"), "Shotgun");
    EXPECT_EQ(SavedInt("fdReward"), firstDay);
    EXPECT_EQ(Look(0), "claimed");
    // Same UTC day: no new ticket (a run that crossed midnight gets its one ticket for day 2).
    const bool newDay = SavedInt("ldReward") != firstDay;
    EXPECT_EQ(SavedInt("dtcs"), newDay ? 1 : 0);
    EXPECT_EQ(Look(1), newDay ? "claimable" : "locked");
    for (int day = 2; day < 7; ++day) EXPECT_EQ(Look(day), "locked") << "day " << day + 1;
}

}  // namespace
