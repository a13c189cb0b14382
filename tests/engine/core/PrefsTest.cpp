/*
 * Follows saved preferences from memory to a JSON file and back, including damaged files, bad
 * entries, non-finite numbers and folders that can't be written. Preferences, paths and the log
 * are reached through static calls, so their state outlasts a test and has to be closed or
 * redirected at its end. The later tests share a fixture that gives each a folder of its own and
 * captures log lines, which they count to show that a problem is reported the right number of
 * times.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "tests/support/TestWorld.h"

using namespace eng;
namespace fs = std::filesystem;

TEST(Prefs, TypedKeysFlushAtEndOfFrameAndReloadAcrossRuns) {
    std::string dir;
    {
        // The block ends this world before the second run opens the copied file, so the later
        // reads have to come from disk.
        testing_support::TestWorld tw;
        dir = tw.DataDir();
        Prefs::SetInt("fp", 0);
        Prefs::SetFloat("vol", 0.5f);
        Prefs::SetString("name", "a;b");
        // Setting a key changes memory only; the file appears when the frame step flushes.
        EXPECT_FALSE(fs::exists(Paths::DataPath("prefs.json")));
        tw.Step();
        EXPECT_TRUE(fs::exists(Paths::DataPath("prefs.json")));
        EXPECT_FALSE(Prefs::Dirty());
        EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
        EXPECT_EQ(Prefs::GetInt("name", 3), 3);  // wrong type reads as the default
        // Keep the folder for the second run.
        fs::copy(Paths::DataPath("prefs.json"), dir + ".keep");
    }
    Prefs::Open(dir + ".keep");
    // The default of 1 differs from the stored 0, so a lost key would show up here.
    EXPECT_EQ(Prefs::GetInt("fp", 1), 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("vol"), 0.5f);
    EXPECT_EQ(Prefs::GetString("name"), "a;b");
    Prefs::DeleteKey("fp");
    EXPECT_FALSE(Prefs::HasKey("fp"));
    Prefs::Close();
    fs::remove(dir + ".keep");
}

TEST(Prefs, CorruptFileIsMovedAsideAndTheGameStartsFresh) {
    fs::path dir = fs::temp_directory_path() / "prefs-corrupt-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path file = dir / "prefs.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // file is opened as preferences.
    std::ofstream(file) << "{ not json";
    Log::Capture(true);
    Log::ClearCaptured();
    Log::SetEcho(false);
    Prefs::Open(file.string());
    EXPECT_FALSE(Prefs::HasKey("anything"));
    EXPECT_TRUE(Log::Contains("could not be read"));
    bool aside = false;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) aside = true;
    EXPECT_TRUE(aside);
    Prefs::SetInt("k", 1);
    // With the damaged file moved away, its old path is free for a new one, which must then open
    // normally.
    EXPECT_TRUE(Prefs::Flush());
    Prefs::Open(file.string());
    EXPECT_EQ(Prefs::GetInt("k"), 1);
    Prefs::Close();
    fs::remove_all(dir);
}

TEST(Prefs, AtomicWriteLeavesNoTemporaryBehind) {
    fs::path dir = fs::temp_directory_path() / "prefs-atomic-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string f = (dir / "x.json").string();
    ASSERT_TRUE(Paths::WriteFileAtomic(f, "one"));
    // The second write covers replacing an existing file, where the first only creates one.
    ASSERT_TRUE(Paths::WriteFileAtomic(f, "two"));
    std::string text;
    ASSERT_TRUE(Paths::ReadFile(f, text));
    EXPECT_EQ(text, "two");
    EXPECT_FALSE(fs::exists(f + ".tmp"));
    // Missing parent folders make the write fail; it does not create them.
    EXPECT_FALSE(Paths::WriteFileAtomic((dir / "no/such/dir/x").string(), "x"));
    fs::remove_all(dir);
}

namespace {
// A fresh folder per test, quiet logging with the lines kept for checks.
class PrefsFile : public ::testing::Test {
protected:
    PrefsFile() {
        // Naming the folder after the running test keeps tests from seeing each other's files, and
        // the removal below clears what an interrupted run left.
        dir = fs::temp_directory_path() / ("prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.json";
        Log::Capture(true);
        Log::ClearCaptured();
        Log::SetEcho(false);
    }
    ~PrefsFile() override {
        Prefs::Open("");
        Log::SetEcho(true);
        Log::Capture(false);
        fs::remove_all(dir);
    }
    std::string Text(const fs::path& p) {
        std::string t;
        Paths::ReadFile(p.string(), t);
        return t;
    }
    int Count(const std::string& needle) {
        int n = 0;
        // Adds one for a matching line, however often the text occurs within it.
        for (auto& l : Log::Captured()) n += l.find(needle) != std::string::npos;
        return n;
    }
    bool AnythingAside() {
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
        return false;
    }
    fs::path dir, file;
};

TEST_F(PrefsFile, AnUnreadableEntryIsDroppedAloneAndTheRestKept) {
    // The bad entries break different rules: 1e39 is past the largest float (about 3.4e38),
    // 10000000000 is past a 32-bit int, "two" carries two types at once, and "frac" gives an int a
    // fraction. The first three entries are sound and must survive their neighbours.
    std::ofstream(file) << R"({
        "fp": {"int": 0}, "vol": {"float": 0.25}, "name": {"string": "Ann"},
        "huge": {"float": 1e39}, "wide": {"int": 10000000000}, "neg": {"int": -10000000000},
        "unsigned": {"int": 18446744073709551615}, "nulled": {"float": null}, "bare": 5,
        "two": {"int": 1, "float": 2}, "kind": {"bool": true}, "typed": {"string": 3}, "frac": {"int": 1.5}
    })";
    Prefs::Open(file.string());
    EXPECT_EQ(Prefs::GetInt("fp", 1), 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("vol"), 0.25f);
    EXPECT_EQ(Prefs::GetString("name"), "Ann");
    for (const char* bad : {"huge", "wide", "neg", "unsigned", "nulled", "bare", "two", "kind", "typed", "frac"}) {
        EXPECT_FALSE(Prefs::HasKey(bad)) << bad;
        // The closing quote makes the whole key match, and the count of 1 requires one warning for
        // each dropped entry.
        EXPECT_EQ(Count(std::string("Saved preference '") + bad + "'"), 1) << bad;
    }
    EXPECT_FALSE(AnythingAside());
    EXPECT_FALSE(Log::Contains("could not be read"));

    // Written back, the file holds only what reads again, and reads without a warning.
    Prefs::SetInt("fp", 2);
    // The flush rewrites the file from the entries in memory, so the dropped ones disappear from
    // disk too.
    ASSERT_TRUE(Prefs::Flush());
    EXPECT_EQ(Text(file).find("null"), std::string::npos) << Text(file);
    Log::ClearCaptured();
    Prefs::Open(file.string());
    EXPECT_EQ(Prefs::GetInt("fp"), 2);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("vol"), 0.25f);
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(PrefsFile, NonFiniteFloatsAreNeverStoredNorWritten) {
    Prefs::Open(file.string());
    Prefs::SetFloat("vol", 0.5f);
    Prefs::SetFloat("vol", std::numeric_limits<float>::infinity());
    Prefs::SetFloat("other", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetFloat("low", -std::numeric_limits<float>::infinity());
    // A refused value leaves the earlier 0.5 in place instead of clearing the key.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("vol"), 0.5f);
    EXPECT_FALSE(Prefs::HasKey("other"));
    EXPECT_FALSE(Prefs::HasKey("low"));
    // One report for each refused call: "vol", "other" and "low".
    EXPECT_EQ(Count("is not a finite number"), 3);
    ASSERT_TRUE(Prefs::Flush());
    // JSON has no number for infinity or NaN, and writers may put null in its place, so finding
    // null would mean that one got through.
    EXPECT_EQ(Text(file).find("null"), std::string::npos) << Text(file);
    // The largest float survives the round trip.
    Prefs::SetFloat("max", std::numeric_limits<float>::max());
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Open(file.string());
    EXPECT_FLOAT_EQ(Prefs::GetFloat("vol"), 0.5f);
    // Exact equality is needed here: if the decimal text were rounded upward, the largest float
    // could read back as out of range.
    EXPECT_EQ(Prefs::GetFloat("max"), std::numeric_limits<float>::max());
}

TEST_F(PrefsFile, AStringThatIsNotUtf8IsWrittenWithoutThrowing) {
    Prefs::Open(file.string());
    // The byte 0xff never occurs in valid UTF-8. The key set after it shows that one bad string
    // doesn't cost the others.
    Prefs::SetString("name", "Ann\xff");
    Prefs::SetInt("fp", 0);
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Open(file.string());
    EXPECT_EQ(Prefs::GetString("name"), "Ann\xEF\xBF\xBD");  // the bad byte as U+FFFD
    EXPECT_EQ(Prefs::GetInt("fp", 1), 0);
}

TEST_F(PrefsFile, AnUnwritableFolderIsReportedOnceAndPreferencesLiveOnInMemory) {
    // A folder under a plain file can't be made or written, whoever runs the test.
    std::ofstream(dir / "blocker") << "x";
    fs::path unusable = dir / "blocker" / "data";
    Paths::SetDataDir(unusable.string());
    // The error count is a running total, so the check further down uses the difference from this
    // point.
    int errors = Log::Errors();
    std::string prefsPath = Paths::DataPath("prefs.json");
    Paths::DataPath("log.txt");
    EXPECT_EQ(Count("could not be made"), 1);

    Prefs::Open(prefsPath);
    Prefs::SetInt("fp", 0);
    for (int frame = 0; frame < 5; ++frame) {
        Prefs::SetInt("frame", frame);
        EXPECT_FALSE(Prefs::Flush());
    }
    EXPECT_EQ(Count("could not be written"), 1);
    // One error is for the folder and one for the file: five failed flushes add a single report
    // between them.
    EXPECT_EQ(Log::Errors() - errors, 2);
    // The data stays marked as unsaved after a failure, which is what lets a later flush try
    // again.
    EXPECT_TRUE(Prefs::Dirty());
    EXPECT_EQ(Prefs::GetInt("frame"), 4);

    // Once the folder is usable again the next flush saves everything kept.
    fs::remove(dir / "blocker");
    // This works only after the blocker is removed, because a folder can't be created beneath a
    // plain file.
    fs::create_directories(unusable);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_TRUE(Log::Contains("written to " + prefsPath + " again"));
    Prefs::Open(prefsPath);
    EXPECT_EQ(Prefs::GetInt("fp", 1), 0);
    EXPECT_EQ(Prefs::GetInt("frame"), 4);
    Paths::SetDataDir(dir.string());
}

TEST_F(PrefsFile, ACorruptFileThatCannotBeMovedAsideIsLeftAsItIs) {
    // The name leaves room for ".tmp" but not for the aside suffix, so only the move fails.
    fs::path longFile = dir / (std::string(245, 'p') + ".json");
    // The name is 245 + 5 = 250 characters. Adding ".tmp" gives 254, within the usual limit of
    // 255, but ".corrupt-" alone would already make it 259.
    std::ofstream(longFile) << "{ not json";
    Prefs::Open(longFile.string());
    EXPECT_TRUE(Log::Contains("nor moved aside"));
    EXPECT_TRUE(Log::Contains("kept in memory"));
    EXPECT_FALSE(Log::Contains("kept as"));
    Prefs::SetInt("fp", 0);
    // The flush is refused because writing would replace the only copy of the unreadable text.
    // Values still work in memory.
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_EQ(Prefs::GetInt("fp", 1), 0);
    EXPECT_EQ(Text(longFile), "{ not json");
    EXPECT_FALSE(fs::exists(longFile.string() + ".tmp"));
}

TEST_F(PrefsFile, ASecondCorruptFileDoesNotReplaceTheFirstKeptAside) {
    // Both rounds use the same path. The first open moves its file away, so the second round
    // writes a new file there.
    for (const char* text : {"{ first", "{ second"}) {
        std::ofstream(file) << text;
        Prefs::Open(file.string());
    }
    std::vector<std::string> kept;
    // Reading the whole folder also shows that nothing else was left in it. Directory order is
    // unspecified, hence the sort before comparing.
    for (auto& e : fs::directory_iterator(dir)) kept.push_back(Text(e.path()));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"{ first", "{ second"}));
}

}  // namespace
