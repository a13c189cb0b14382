// The real game, headless and offline (no spreadsheet host set): on a first run the built-in
// sheets are read and the build-mode bot maximum keeps the sheet's 10 ("n / 9" on screen); with a
// cached parameters sheet from an earlier run the maximum follows the cached number.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/Json.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own randomly named directory, so no cached sheet carries over from another
// run. The game runs as a separate process and is judged only by what it leaves there: its printed
// output and a JSON dump of the scene.
class SpreadsheetSyncPlayTest : public ::testing::Test {
protected:
    SpreadsheetSyncPlayTest() {
        dir = fs::temp_directory_path() / ("play-sheets-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "data");
    }
    ~SpreadsheetSyncPlayTest() override {
        // With an error code, a failed removal does not throw, which would end the whole test
        // program from inside a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void Play(double seconds) {
        // Paths are quoted because they may contain spaces. `2>&1` follows the redirection, so
        // errors land in the same file as normal output.
        const std::string cmd = std::string("\"") + GAME_BINARY + "\" --headless --seconds " + std::to_string(seconds) +
                                " --data-dir \"" + (dir / "data").string() + "\" --dump-scene \"" +
                                (dir / "dump.json").string() + "\" > \"" + (dir / "out.txt").string() + "\" 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "the game failed; its output is in " << (dir / "out.txt");
        std::ifstream o(dir / "out.txt");
        output.assign(std::istreambuf_iterator<char>(o), std::istreambuf_iterator<char>());
        std::ifstream d(dir / "dump.json");
        dump = eng::Json::parse(d);
    }
    // A component of the first object with that name in the dump.
    static const eng::Json* Find(const eng::Json& node, const std::string& object, const std::string& type) {
        // Depth first: the node itself, then everything nested in it. An object with the right
        // name but without the component does not end the search. The result points into the dump,
        // so it is valid only until the next Play replaces it.
        if (node.is_object()) {
            if (node.value("name", "") == object && node.contains("components"))
                for (const eng::Json& c : node["components"])
                    if (c.value("type", "") == type) return &c;
            for (const auto& [k, v] : node.items())
                if (const eng::Json* f = Find(v, object, type)) return f;
        } else if (node.is_array()) {
            for (const eng::Json& v : node)
                if (const eng::Json* f = Find(v, object, type)) return f;
        }
        return nullptr;
    }
    // -1 stands for a missing object, component or field, and cannot equal a maximum the tests
    // expect.
    int MaxBots() const {
        const eng::Json* limit = Find(dump, "BuildSystem", "BuildingBotsLimit");
        return limit ? limit->value("MaxBotsCount", -1) : -1;
    }
    std::string BotsCountText() const {
        const eng::Json* text = Find(dump, "BotsCount", "Text");
        return text ? text->value("text", "") : "";
    }

    fs::path dir;
    std::string output;
    eng::Json dump;
};

TEST_F(SpreadsheetSyncPlayTest, FirstRunOfflineReadsTheBuiltInSheets) {
    Play(3);
    EXPECT_NE(output.find("Downloading: /spreadsheets/d//export?format=csv&gid=0..."), std::string::npos) << output;
    EXPECT_NE(output.find("MainSheet text \nKey,Text\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("downloaded to <color=grey>"), std::string::npos) << "nothing is downloaded offline";
    EXPECT_FALSE(fs::exists(dir / "data" / "Sheets"));
    EXPECT_EQ(MaxBots(), 10);
    // The screen shows one less than the maximum: 10 gives "/ 9" here, and the cached 7 gives "/
    // 6" in the next test.
    EXPECT_NE(BotsCountText().find(" / 9"), std::string::npos) << BotsCountText();
}

TEST_F(SpreadsheetSyncPlayTest, ACachedSheetFromAnEarlierRunSetsTheBotMaximum) {
    fs::create_directories(dir / "data" / "Sheets");
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before the game starts.
    std::ofstream(dir / "data" / "Sheets" / "Parameters.csv") << "Key,Value\r\nMaxBotsCount,7\r\n";
    Play(3);
    EXPECT_EQ(MaxBots(), 7);
    EXPECT_NE(BotsCountText().find(" / 6"), std::string::npos) << BotsCountText();
}

}  // namespace
