/*
 * Checks how the first run of the game is recognised and stamped in the saved preferences. The
 * component reads the fp flag when it is added, and on a first play writes 0 to it together with
 * the UTC date. The tests set the world's clock, add the component and compare the preferences,
 * once after closing and reopening the file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Prefs.h"
#include "game/core/FirstPlayChecker.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace std::chrono;

// Builds a UTC time from calendar parts, with no time zone involved.
sys_seconds Utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

TEST(FirstPlayChecker, WritesTheDateAsMonthDayYearAnd24HourTime) {
    struct Case {
        sys_seconds t;
        const char* expect;
    };
    // The cases cover leading zeros, an afternoon hour written as 13, and midnight written as 00.
    const Case cases[] = {
        {Utc(2026, 7, 4, 13, 5, 9), "07/04/2026 13:05:09"},
        {Utc(2001, 12, 31, 0, 0, 0), "12/31/2001 00:00:00"},
        {Utc(1999, 1, 2, 23, 59, 59), "01/02/1999 23:59:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstPlayChecker::FormatUtc(c.t), c.expect);
    // Parts of a second are dropped, not rounded.
    EXPECT_EQ(FirstPlayChecker::FormatUtc(Utc(2026, 7, 4, 13, 5, 9) + milliseconds(999)), "07/04/2026 13:05:09");
}

TEST(FirstPlayChecker, FirstRunStampsTheDateAndTheNextRunLeavesIt) {
    testing_support::TestWorld tw;
    tw.SetUtcNow(Utc(2026, 7, 4, 13, 5, 9));
    tw.Create("Checker")->AddComponent<FirstPlayChecker>();
    // The answer stays true for this run although the saved flag is already 0, so it is not simply
    // read back from the preferences.
    EXPECT_TRUE(FirstPlayChecker::IsFirstPlay());
    EXPECT_EQ(eng::Prefs::GetInt("fp", -1), 0);
    EXPECT_EQ(eng::Prefs::GetString("fpDate"), "07/04/2026 13:05:09");
    tw.Step();  // flushed at the end of the frame

    // The next run reads the saved file back.
    std::string file = eng::Prefs::FilePath();
    eng::Prefs::Close();
    eng::Prefs::Open(file);
    // A later date is set so that a second stamp would show up.
    tw.SetUtcNow(Utc(2026, 7, 9, 8, 0, 0));
    tw.Create("Checker")->AddComponent<FirstPlayChecker>();
    EXPECT_FALSE(FirstPlayChecker::IsFirstPlay());
    EXPECT_EQ(eng::Prefs::GetInt("fp", -1), 0);
    EXPECT_EQ(eng::Prefs::GetString("fpDate"), "07/04/2026 13:05:09");
}

TEST(FirstPlayChecker, OnlyASavedOneCountsAsFirstPlay) {
    struct Case {
        int saved;
        bool expectFirst;
    };
    const Case cases[] = {{1, true}, {0, false}, {7, false}, {-1, false}};
    for (const Case& c : cases) {
        // Each case gets its own world, so a date stamped by the first case must not show in the
        // next.
        testing_support::TestWorld tw;
        eng::Prefs::SetInt("fp", c.saved);
        tw.Create("Checker")->AddComponent<FirstPlayChecker>();
        EXPECT_EQ(FirstPlayChecker::IsFirstPlay(), c.expectFirst) << c.saved;
        EXPECT_EQ(eng::Prefs::HasKey("fpDate"), c.expectFirst) << c.saved;
        // Only a first play resets the flag; other values stay as saved, so 7 remains 7 and no
        // date is written.
        EXPECT_EQ(eng::Prefs::GetInt("fp"), c.expectFirst ? 0 : c.saved) << c.saved;
    }
}

}  // namespace
