// Number and time-span texts in the notation the game's texts use.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextFormat.h"
#include "tests/support/TestWorld.h"

using namespace eng;
using namespace std::chrono;
using eng::ui::TextFormat;

namespace {

// Each doubled backslash is a single one in the format, where it makes the next character literal,
// as quotes do. Custom formats print parts of the span, not totals: 3723 s is 1 h 2 min 3 s, so
// minutes and seconds alone read 02:03. An f keeps trailing zeros and an F drops them; with no
// fraction left, the escaped point remains, as in "1.".
TEST(TextFormatTime, CustomAndStandardSpans) {
    struct Case {
        nanoseconds span;
        const char* format;
        const char* expect;
    } cases[] = {
        {seconds(90), "mm\\:ss", "01:30"},
        {seconds(0), "mm\\:ss", "00:00"},
        {seconds(59), "mm':'ss", "00:59"},
        {seconds(3723), "mm\\:ss", "02:03"},  // minutes of the hour: the hour is not shown
        {seconds(3723), "hh\\:mm\\:ss", "01:02:03"},
        {hours(26) + seconds(5), "hh\\:mm\\:ss", "02:00:05"},  // days are not shown
        {hours(26) + seconds(5), "d\\.hh\\:mm", "1.02:00"},
        {seconds(-90), "mm\\:ss", "01:30"},  // custom formats carry no sign
        {seconds(7), "%s", "7"},
        {milliseconds(1250), "s\\.ff", "1.25"},
        {milliseconds(1200), "s\\.FF", "1.2"},
        {seconds(1), "s\\.FF", "1."},
        {seconds(3), "c", "00:00:03"},
        {seconds(-3), "", "-00:00:03"},
        {hours(26) + milliseconds(500), "c", "1.02:00:00.5000000"},
        {seconds(65), "g", "0:01:05"},
        {seconds(65), "G", "0:00:01:05.0000000"},
    };
    // Reused by all cases, so a call must replace the old text, not append to it.
    std::string out;
    for (const Case& c : cases) {
        EXPECT_TRUE(TextFormat::TimeSpan(c.span, c.format, out)) << c.format;
        EXPECT_EQ(out, c.expect) << c.format << " of " << c.span.count() << " ns";
    }
}

TEST(TextFormatTime, BadFormatsAreRefusedWithAnEmptyText) {
    // Starts non-empty so that the first refusal has something to clear. The refused formats are a
    // bare colon, three h, an unknown letter, an open quote, a trailing backslash and nine
    // fraction digits.
    std::string out = "old";
    for (const char* f : {"mm:ss", "hhh", "x", "'open", "mm\\", "fffffffff"}) {
        EXPECT_FALSE(TextFormat::TimeSpan(seconds(5), f, out)) << f;
        EXPECT_EQ(out, "") << f;
    }
}

TEST(TextFormatNumber, StandardAndCustomNumberFormats) {
    struct Case {
        double v;
        const char* format;
        const char* expect;
    } cases[] = {
        {1234.5678, "F1", "1234.6"},   {2.5, "F0", "3"},          {-2.5, "F0", "-3"},
        {0.125, "F2", "0.13"},         {1.005, "F2", "1.00"},     {1234567.891, "N0", "1,234,568"},
        {1234.5, "N2", "1,234.50"},    {-0.4, "F0", "0"},         {0.256, "P0", "26 %"},
        {3.7, "0", "4"},               {3.14159, "0.0", "3.1"},   {3.0, "0.0", "3.0"},
        {3.0, "0.##", "3"},            {3.14159, "0.##", "3.14"}, {1234567.0, "#,##0", "1,234,567"},
        {5.0, "000", "005"},           {0.5, ".00", ".50"},       {1.5, ".00", "1.50"},
        {42.0, "0' pts'", "42 pts"},   {0.75, "0%", "75%"},       {-5.0, "0;(0)", "(5)"},
        {0.0, "0;-0;'zero'", "zero"},  {12345.0, "0,", "12"},     {1.5, "", "1.5"},
        {1e16, "", "1E+16"},           {0.00001, "G", "1E-05"},   {123456.0, "G", "123456"},
        {1234.5678, "G3", "1.23E+03"}, {1234.5678, "E2", "1.23E+003"},
    };
    std::string out;
    for (const Case& c : cases) {
        EXPECT_TRUE(TextFormat::Number(c.v, c.format, out)) << c.format;
        EXPECT_EQ(out, c.expect) << c.format << " of " << c.v;
    }
}

TEST(TextFormatNumber, FloatsIntsAndSpecialValues) {
    // Widened to double, 0.1f would be 0.10000000149, so the float has to be formatted at its own
    // precision.
    EXPECT_EQ(TextFormat::Number(0.1f, ""), "0.1") << "the float's own shortest form";
    EXPECT_EQ(TextFormat::Number(0.1, ""), "0.1");
    EXPECT_EQ(TextFormat::Number(12345678.0f, ""), "12345678");
    // With an empty format this float switches to an exponent at 1e8, while the eight digits of
    // 12345678 are still written out.
    EXPECT_EQ(TextFormat::Number(1e8f, ""), "1E+08");
    EXPECT_EQ(TextFormat::Number(0.0001, ""), "0.0001");
    EXPECT_EQ(TextFormat::Number(-7, ""), "-7");
    EXPECT_EQ(TextFormat::Number(7, "D3"), "007");
    // The width counts digits only; the sign comes on top of it.
    EXPECT_EQ(TextFormat::Number(-7, "D3"), "-007");
    // This is 2^53 + 1, which a double can't hold: it would come out ending in 992.
    EXPECT_EQ(TextFormat::Number(int64_t{9007199254740993}, "N0"), "9,007,199,254,740,993") << "no trip through double";
    EXPECT_EQ(TextFormat::Number(1500, "0.0"), "1500.0");
    EXPECT_EQ(TextFormat::Number(255, "X4"), "00FF");
    EXPECT_EQ(TextFormat::Number(std::nan(""), "F1"), "NaN");
    EXPECT_EQ(TextFormat::Number(-INFINITY, "0"), "-Infinity");
    std::string out = "kept?";
    EXPECT_FALSE(TextFormat::Number(1.5, "D2", out)) << "D is for whole numbers";
    EXPECT_EQ(out, "");
    EXPECT_FALSE(TextFormat::Number(1.5, "0'open", out));
    EXPECT_FALSE(TextFormat::Number(1.5, "Q", out));
    // The percent sign multiplies by 100, which takes 1.7e308 to infinity; the format itself is
    // valid, so the call still succeeds.
    EXPECT_TRUE(TextFormat::Number(1.7e308, "0%", out)) << "scaled past the largest double: no crash";
}

TEST(TextFormatNumber, TextsAreWrittenInPlace) {
    testing_support::TestWorld tw;
    auto* t = tw.Create("Timer")->AddComponent<ui::Text>();
    TextFormat::SetTimeSpan(*t, seconds(75), "mm\\:ss");
    EXPECT_EQ(t->text, "01:15");
    TextFormat::SetNumber(*t, 12, "");
    EXPECT_EQ(t->text, "12");
    TextFormat::SetNumber(*t, 3.25f, "F1");
    // 3.25 is exact in a float, so this is a true half and rounds up to 3.3.
    EXPECT_EQ(t->text, "3.3");
    // The value is whole but its type is double, and D is refused by type; the earlier 3.3 must
    // not stay on display.
    TextFormat::SetNumber(*t, 3.0, "D");  // bad: logged, empty
    EXPECT_EQ(t->text, "");
}

}  // namespace
