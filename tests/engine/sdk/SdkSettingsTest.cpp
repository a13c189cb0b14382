/*
 * Checks how SDK settings are read from JSON, both from a parsed document through Apply and from a
 * built-in file plus an optional override through Load. Bad input never stops a read: the entry or
 * file is skipped, a warning is logged and the previous value stays. The tests therefore look at
 * the resulting fields and at the captured log together. Files are written to the test world's
 * data folder and passed by path, except in the last test, which loads without arguments.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/sdk/SdkSettings.h"
#include "tests/support/TestWorld.h"

using eng::sdk::DependencyStatus;
using eng::sdk::SdkSettings;

namespace {

// The warning is matched as a substring after the common prefix, so it may stop early, as the
// second case does by leaving out the kept value.
struct BadEntry {
    const char* doc;
    const char* warning;
};

TEST(SdkSettings, BadEntriesAreLoggedAndKeepTheirDefaults) {
    testing_support::TestWorld tw;
    const BadEntry cases[] = {
        {R"({"dependencyStatus": "Broken"})", "'dependencyStatus' must be a status name or 0..7; kept Available"},
        {R"({"dependencyStatus": 12})", "'dependencyStatus' must be a status name or 0..7"},
        {R"({"fetchSucceeds": "yes"})", "'fetchSucceeds' must be true or false; kept true"},
        {R"({"remoteValues": [1, 2]})", "'remoteValues' must be an object; ignored"},
        {R"({"delaysMs": {"fetch": -5}})", "'delaysMs.fetch' must be whole milliseconds from 0 to 3600000; kept 0"},
        {R"({"delaysMs": {"fetch": 1.5}})", "'delaysMs.fetch' must be whole milliseconds"},
        {R"({"delaysMs": {"fecth": 10}})", "unknown entry 'delaysMs.fecth' ignored"},
        {R"({"fetchSuceeds": false})", "unknown entry 'fetchSuceeds' ignored"},
    };
    for (const BadEntry& c : cases) {
        SCOPED_TRACE(c.doc);
        // Cleared for each case, or a warning from an earlier document could satisfy this one.
        eng::Log::ClearCaptured();
        SdkSettings s;
        s.Apply(eng::Json::parse(c.doc), "test.json");
        EXPECT_TRUE(eng::Log::Contains(std::string("SDK settings test.json: ") + c.warning));
        // Every case checks all of these fields, so a bad entry must leave its neighbours alone as
        // well as itself.
        EXPECT_EQ(s.dependencyStatus, DependencyStatus::Available);
        EXPECT_TRUE(s.fetchSucceeds);
        EXPECT_TRUE(s.remoteValues.empty());
        EXPECT_EQ(s.delaysMs.fetch, 0);
    }
}

TEST(SdkSettings, TheDataFolderFileOverridesTheBuiltInEntryByEntry) {
    testing_support::TestWorld tw;
    std::filesystem::path dir = tw.DataDir();
    std::ofstream(dir / "builtin.json") << R"({"dependencyStatus": "Available", "fetchSucceeds": true,
        "remoteValues": {"a": 1, "b": "x"}, "delaysMs": {"dependencyCheck": 100, "fetch": 200}})";
    std::ofstream(dir / "override.json") << R"({"dependencyStatus": 3, "remoteValues": {"b": "y"},
        "delaysMs": {"fetch": 50}})";
    // The merge goes key by key inside nested objects: "a" stays 1 while "b" becomes "y", and the
    // dependencyCheck delay stays 100 while fetch drops from 200 to 50. The status is given as the
    // number 3, which reads as Missing without a warning.
    SdkSettings s = SdkSettings::Load((dir / "builtin.json").string(), (dir / "override.json").string());
    EXPECT_EQ(s.dependencyStatus, DependencyStatus::Missing);
    EXPECT_TRUE(s.fetchSucceeds);
    EXPECT_EQ(s.remoteValues.at("a"), 1);
    EXPECT_EQ(s.remoteValues.at("b"), "y");
    EXPECT_EQ(s.delaysMs.dependencyCheck, 100);
    EXPECT_EQ(s.delaysMs.fetch, 50);
    EXPECT_EQ(eng::Log::Warnings(), 0);
}

TEST(SdkSettings, UnreadableFilesAreSkippedWithAWarning) {
    testing_support::TestWorld tw;
    std::filesystem::path dir = tw.DataDir();
    // Uses false, the opposite of the default, so the check below can tell a file that was read
    // from one that was skipped.
    std::ofstream(dir / "builtin.json") << R"({"fetchSucceeds": false})";
    std::ofstream(dir / "broken.json") << R"({"fetchSucceeds": tr)";
    std::ofstream(dir / "array.json") << R"([1, 2])";

    SdkSettings broken = SdkSettings::Load((dir / "builtin.json").string(), (dir / "broken.json").string());
    EXPECT_FALSE(broken.fetchSucceeds);  // the built-in file still counts
    EXPECT_TRUE(eng::Log::Contains("broken.json is not valid JSON; ignored"));

    // The array takes the place of the built-in file here, so with no override present the
    // defaults are what remains.
    SdkSettings array = SdkSettings::Load((dir / "array.json").string(), (dir / "none.json").string());
    EXPECT_TRUE(array.fetchSucceeds);
    EXPECT_TRUE(eng::Log::Contains("array.json is not a JSON object; ignored"));

    eng::Log::ClearCaptured();
    SdkSettings missing = SdkSettings::Load((dir / "gone.json").string(), (dir / "none.json").string());
    EXPECT_EQ(missing.dependencyStatus, DependencyStatus::Available);
    EXPECT_EQ(eng::Log::Captured().size(), 1u);  // a missing built-in file warns; a missing override does not
    EXPECT_TRUE(eng::Log::Contains("gone.json not found; every answer succeeds"));
}

TEST(SdkSettings, TheShippedFileReadsCleanAndEveryAnswerSucceeds) {
    testing_support::TestWorld tw;
    SdkSettings s = SdkSettings::Load();
    EXPECT_EQ(eng::Log::Warnings(), 0);
    EXPECT_EQ(s.dependencyStatus, DependencyStatus::Available);
    EXPECT_TRUE(s.fetchSucceeds);
    // Only the presence of the key is checked, so its value may change freely.
    EXPECT_EQ(s.remoteValues.count("is_new_character_exist"), 1u);
}

}  // namespace
