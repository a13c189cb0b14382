// The real game, headless and offline, started on a German desktop shows its HUD texts in German
// from the built-in sheets, and on a desktop without a locale in English.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/Json.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    std::string output;
    eng::Json dump;
};

// A component of the first object with that name in the dump.
const eng::Json* Find(const eng::Json& node, const std::string& object, const std::string& type) {
    // Depth first: an object's own components are tried before anything nested in it. A matching
    // name without the wanted component does not end the search, so a later object of that name
    // can still answer.
    if (node.is_object()) {
        if (node.value("name", "") == object && node.contains("components"))
            for (const eng::Json& c : node["components"])
                if (c.value("type", "") == type) return &c;
        // Descends into the values under all keys, so the search does not depend on how the dump
        // nests its objects.
        for (const auto& [k, v] : node.items())
            if (const eng::Json* f = Find(v, object, type)) return f;
    } else if (node.is_array()) {
        for (const eng::Json& v : node)
            if (const eng::Json* f = Find(v, object, type)) return f;
    }
    return nullptr;
}

// The placeholder tells a missing object or component apart from a text that is really empty when
// a comparison fails.
std::string TextOf(const GameRun& r, const std::string& object) {
    const eng::Json* t = Find(r.dump, object, "Text");
    return t ? t->value("text", "") : "<no text>";
}

GameRun PlayIn(const std::string& locale) {
    const fs::path dir = fs::temp_directory_path() / ("play-loc-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "data");
    // LC_ALL outranks the other locale variables, and the two unset ones keep the host's own
    // language out of the run. Both output streams go to one file, which serves the checks and the
    // failure message.
    const std::string cmd = "env -u LC_MESSAGES -u LANG LC_ALL=" + locale + " \"" + std::string(GAME_BINARY) +
                            "\" --headless --seconds 2 --data-dir \"" + (dir / "data").string() + "\" --dump-scene \"" +
                            (dir / "dump.json").string() + "\" > \"" + (dir / "out.txt").string() + "\" 2>&1";
    GameRun r;
    const int rc = std::system(cmd.c_str());
    std::ifstream o(dir / "out.txt");
    r.output.assign(std::istreambuf_iterator<char>(o), std::istreambuf_iterator<char>());
    // EXPECT and not ASSERT: the function returns a value, which ASSERT does not allow, and the
    // directory below must be removed after a failed run too.
    EXPECT_EQ(rc, 0) << r.output;
    std::ifstream d(dir / "dump.json");
    // With exceptions off, a broken dump becomes a discarded value instead of throwing; Find then
    // returns null and the text checks fail normally.
    if (d) r.dump = eng::Json::parse(d, nullptr, false);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return r;
}

TEST(PlayLocalization, AGermanDesktopShowsTheHudInGerman) {
    const GameRun r = PlayIn("de_DE.UTF-8");
    EXPECT_NE(r.output.find("systemLanguage = German"), std::string::npos) << r.output;
    EXPECT_EQ(TextOf(r, "RewardUnavailable"), "WERBUNG LÄDT");
    EXPECT_NE(r.dump.dump().find("INVENTAR (I)"), std::string::npos) << "the item button's label";
    EXPECT_EQ(r.output.find("Translation not found"), std::string::npos) << "every HUD key has its German text";
}

TEST(PlayLocalization, ADesktopWithoutALocaleShowsEnglish) {
    const GameRun r = PlayIn("C");
    EXPECT_NE(r.output.find("systemLanguage = English"), std::string::npos) << r.output;
    EXPECT_EQ(TextOf(r, "RewardUnavailable"), "AD LOADING");
    // The quotes are part of the search, so the label must be the whole string value and not a
    // piece of a longer one.
    EXPECT_NE(r.dump.dump().find("\"ITEMS (I)\""), std::string::npos);
}

}  // namespace
