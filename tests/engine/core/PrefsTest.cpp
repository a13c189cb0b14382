#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "tests/support/TestWorld.h"

using namespace eng;
namespace fs = std::filesystem;

TEST(Prefs, TypedKeysFlushAtEndOfFrameAndReloadAcrossRuns) {
    std::string dir;
    {
        testing_support::TestWorld tw;
        dir = tw.DataDir();
        Prefs::SetInt("fp", 0);
        Prefs::SetFloat("vol", 0.5f);
        Prefs::SetString("name", "a;b");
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
    ASSERT_TRUE(Paths::WriteFileAtomic(f, "two"));
    std::string text;
    ASSERT_TRUE(Paths::ReadFile(f, text));
    EXPECT_EQ(text, "two");
    EXPECT_FALSE(fs::exists(f + ".tmp"));
    EXPECT_FALSE(Paths::WriteFileAtomic((dir / "no/such/dir/x").string(), "x"));
    fs::remove_all(dir);
}
