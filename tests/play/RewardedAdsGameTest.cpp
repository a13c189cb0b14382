// The real game, headless, with its local ad stand-in: the first-play popup is accepted, the
// reward button is clicked twice (the second time inside the cooldown), and the stand-in's call
// log shows one ad, one revenue report and one reward. With the stand-in set never to fill, its
// loads retry after 2, 4, 8 and 16 s.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace {

namespace fs = std::filesystem;

class RewardedAdsGameTest : public ::testing::Test {
protected:
    RewardedAdsGameTest() {
        dir = fs::temp_directory_path() / ("play-ads-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "data");
    }
    ~RewardedAdsGameTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs the game headless; the stand-ins' call log, one JSON line each, and the game's output.
    std::vector<eng::Json> Play(const eng::Json& script, double seconds) {
        std::ofstream(dir / "input.json") << script.dump(1);
        const std::string cmd = std::string("\"") + GAME_BINARY + "\" --headless --seconds " + std::to_string(seconds) +
                                " --input-script \"" + (dir / "input.json").string() + "\" --data-dir \"" +
                                (dir / "data").string() + "\" > \"" + (dir / "out.txt").string() + "\" 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << "the game failed; its output is in " << (dir / "out.txt");
        std::vector<eng::Json> lines;
        std::ifstream in(dir / "data" / "analytics.jsonl");
        for (std::string l; std::getline(in, l);)
            if (!l.empty()) lines.push_back(eng::Json::parse(l));
        std::ifstream o(dir / "out.txt");
        output.assign(std::istreambuf_iterator<char>(o), std::istreambuf_iterator<char>());
        return lines;
    }
    static int Count(const std::vector<eng::Json>& lines, const char* key, const char* value) {
        int n = 0;
        for (const eng::Json& l : lines) n += l.value(key, "") == value;
        return n;
    }
    int CountOutput(const std::string& needle) const {
        int n = 0;
        for (size_t at = output.find(needle); at != std::string::npos; at = output.find(needle, at + 1)) ++n;
        return n;
    }

    fs::path dir;
    std::string output;
};

TEST_F(RewardedAdsGameTest, OneRewardPerCooldownFromTheRewardButton) {
    // Screen pixels from the bottom left: the popup's accept button, then the reward button.
    const eng::Json script = eng::Json::parse(R"([
        {"t": 3.6, "mouse": [640, 235]},
        {"t": 3.7, "mouseButton": "left", "down": true},
        {"t": 3.8, "mouseButton": "left", "down": false},
        {"t": 5.0, "mouse": [1130, 660]},
        {"t": 5.1, "mouseButton": "left", "down": true},
        {"t": 5.2, "mouseButton": "left", "down": false},
        {"t": 12.0, "mouseButton": "left", "down": true},
        {"t": 12.1, "mouseButton": "left", "down": false}
    ])");
    const auto lines = Play(script, 14);
    EXPECT_EQ(Count(lines, "call", "ShowRewardedAd"), 1);
    EXPECT_EQ(Count(lines, "callback", "OnAdRevenuePaid"), 1);
    EXPECT_EQ(Count(lines, "call", "TrackAdRevenue"), 1);
    EXPECT_EQ(Count(lines, "callback", "OnAdReceivedReward"), 1);
    EXPECT_EQ(Count(lines, "name", "reward_HealthBoost"), 1);
    EXPECT_EQ(CountOutput("RewardHandler"), 1);
    EXPECT_EQ(CountOutput("RewardDelay"), 1);
}

TEST_F(RewardedAdsGameTest, LoadsThatNeverFillRetryOnADoublingWait) {
    std::ofstream(dir / "data" / "sdk.json")
        << R"({"ads": {"fillRate": 0, "delaysMs": {"initialize": 0, "load": 0}}})";
    // Loads at about 3, 5, 9, 17 and 33 s; the next would come at 65 s.
    const auto lines = Play(eng::Json::array(), 36);
    EXPECT_EQ(Count(lines, "call", "LoadRewardedAd"), 5);
    EXPECT_EQ(Count(lines, "callback", "OnAdLoadFailed"), 5);
}

}  // namespace
