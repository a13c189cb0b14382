// The real game, headless, played from an input script: run forward, then right; the scene dump
// at the end shows where the player got to. Both legs run at full speed (a half-speed second leg
// ends near x = 3).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/Json.h"

namespace {

namespace fs = std::filesystem;

const eng::Json* FindByName(const eng::Json& o, const std::string& name) {
    if (o.value("name", "") == name) return &o;
    if (o.contains("children"))
        for (const eng::Json& c : o["children"])
            if (const eng::Json* f = FindByName(c, name)) return f;
    return nullptr;
}

const eng::Json* Component(const eng::Json& o, const std::string& type) {
    if (!o.contains("components")) return nullptr;
    for (const eng::Json& c : o["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

class GameBinaryTest : public ::testing::Test {
protected:
    GameBinaryTest() {
        dir = fs::temp_directory_path() / ("play-binary-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    ~GameBinaryTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs the game headless for `seconds` with `script`; the dump as JSON.
    eng::Json Play(const eng::Json& script, double seconds) {
        std::ofstream(dir / "input.json") << script.dump(1);
        const fs::path dump = dir / "dump.json";
        const std::string cmd = std::string("\"") + GAME_BINARY + "\" --headless --seconds " + std::to_string(seconds) +
                                " --input-script \"" + (dir / "input.json").string() + "\" --dump-scene \"" +
                                dump.string() + "\" --data-dir \"" + (dir / "data").string() + "\" > \"" +
                                (dir / "out.txt").string() + "\" 2>&1";
        const int rc = std::system(cmd.c_str());
        EXPECT_EQ(rc, 0) << "the game failed; its output is in " << (dir / "out.txt");
        std::ifstream in(dump);
        EXPECT_TRUE(in.good()) << "no scene dump";
        return in.good() ? eng::Json::parse(in) : eng::Json::object();
    }

    std::string Output() const {
        std::ifstream o(dir / "out.txt");
        return std::string(std::istreambuf_iterator<char>(o), std::istreambuf_iterator<char>());
    }

    fs::path dir;
};

TEST_F(GameBinaryTest, RunsForwardThenRightAtFullSpeedAndEndsWhole) {
    const eng::Json script = eng::Json::parse(R"([
        {"t": 0.5, "key": "w", "down": true},
        {"t": 2.5, "key": "w", "down": false},
        {"t": 2.5, "key": "d", "down": true},
        {"t": 5.5, "key": "d", "down": false}
    ])");
    // The walk runs through the grab props; a bump can leave the body landing at 6 s, so the dump
    // is taken once it has settled.
    const eng::Json scene = Play(script, 6.5);
    ASSERT_TRUE(scene.contains("objects"));
    const eng::Json* player = nullptr;
    for (const eng::Json& o : scene["objects"])
        if (o.value("name", "") == "Player") player = &o;
    ASSERT_NE(player, nullptr) << "no Player in the dump";
    const eng::Json* body = FindByName(*player, "Body");
    ASSERT_NE(body, nullptr);
    const eng::Json& p = (*body)["position"];
    const float x = p[0].get<float>(), y = p[1].get<float>(), z = p[2].get<float>();
    // 2 s forward at about 3.5 m/s, then 3 s to the right (the first half second turning).
    EXPECT_GT(z, 5.5f);
    EXPECT_GT(x, 7.5f);
    EXPECT_NEAR(y, 0.475f, 0.05f) << "not standing at the hover height";
    const eng::Json* health = Component(*player, "HealthWithArmor");  // the player's health takes armor
    ASSERT_NE(health, nullptr);
    EXPECT_EQ((*health)["HP"].get<int>(), 100);
}

// Killed away from the spawn points (F3), the player is back about five and a half seconds later:
// standing at one of them with full hit points, the death logged once.
TEST_F(GameBinaryTest, AKilledPlayerStandsAtASpawnPointWithFullHealthSixSecondsLater) {
    const eng::Json script = eng::Json::parse(R"([
        {"t": 0.5, "key": "w", "down": true},
        {"t": 2.5, "key": "w", "down": false},
        {"t": 3.0, "key": "f3", "down": true},
        {"t": 3.1, "key": "f3", "down": false}
    ])");
    const eng::Json scene = Play(script, 10);
    const std::string out = Output();
    size_t deaths = 0;
    for (size_t at = out.find("Player death"); at != std::string::npos; at = out.find("Player death", at + 1)) ++deaths;
    EXPECT_EQ(deaths, 1u);
    EXPECT_NE(out.find("Analytics: Death"), std::string::npos);
    ASSERT_TRUE(scene.contains("objects"));
    const eng::Json* player = nullptr;
    for (const eng::Json& o : scene["objects"])
        if (o.value("name", "") == "Player") player = &o;
    ASSERT_NE(player, nullptr);
    const eng::Json* body = FindByName(*player, "Body");
    ASSERT_NE(body, nullptr);
    const eng::Json& p = (*body)["position"];
    const float x = p[0].get<float>(), y = p[1].get<float>(), z = p[2].get<float>();
    // The scene's spawn points (feet).
    const float spawns[][3] = {{0, 0.5f, 0}, {6, 0.5f, -4}, {-6, 0.5f, -4}};
    float nearest = 1e9f;
    for (const auto& s : spawns) nearest = std::min(nearest, std::hypot(x - s[0], z - s[2]));
    EXPECT_LT(nearest, 0.5f) << "at " << x << " " << y << " " << z;
    EXPECT_NEAR(y, 0.475f, 0.05f) << "not standing at the hover height";
    const eng::Json* health = Component(*player, "HealthWithArmor");
    ASSERT_NE(health, nullptr);
    EXPECT_EQ((*health)["HP"].get<int>(), 100);
}

}  // namespace
