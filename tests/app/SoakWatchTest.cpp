// What ends a random run as a failure: steady growth of a count, a non-finite transform anywhere in
// the scene, saved preferences that don't read back as the game holds them.
#include "app/SoakWatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "tests/support/TestWorld.h"

namespace {

// Takes a plain function pointer, which a lambda converts to only if it captures nothing. The
// samples are f(0) to f(n - 1).
std::vector<size_t> Series(int n, size_t (*f)(int)) {
    std::vector<size_t> s;
    for (int i = 0; i < n; ++i) s.push_back(f(i));
    return s;
}

struct GrowthCase {
    const char* what;
    std::vector<size_t> series;
    bool grows;
};

// The churn case doesn't rise at every sample: it goes 350, 352, 354, 352 and ends at 392, yet it
// counts as growth. The capped and the stepped series also end higher than they began but are
// level for long stretches, so comparing the two ends would not be enough.
TEST(SoakWatch, SteadyGrowthIsToldFromCapsStepsAndChurn) {
    const GrowthCase cases[] = {
        {"flat", Series(120, [](int) -> size_t { return 350; }), false},
        {"one object a second", Series(120, [](int i) -> size_t { return 350 + static_cast<size_t>(i); }), true},
        {"one every three seconds, with churn",
         Series(120, [](int i) -> size_t { return 350 + static_cast<size_t>(i / 3) + static_cast<size_t>((i * 7) % 5); }),
         true},
        {"rises to a cap early, then holds",
         Series(120, [](int i) -> size_t { return 350 + static_cast<size_t>(std::min(i, 30)); }), false},
        {"a panel opens halfway and stays", Series(120, [](int i) -> size_t { return i < 60 ? 350u : 370u; }), false},
        {"shots come and go", Series(120, [](int i) -> size_t { return 350 + static_cast<size_t>((i % 10) * 4); }), false},
        {"too short to tell", {1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
        {"empty", {}, false},
    };
    for (const GrowthCase& c : cases) EXPECT_EQ(SoakWatch::GrowsSteadily(c.series, 3), c.grows) << c.what;
}

TEST(SoakWatch, ANonFiniteTransformDeepInTheSceneIsNamed) {
    testing_support::TestWorld tw;
    eng::GameObject* root = tw.Create("Rig");
    eng::GameObject* arm = tw.Create("Arm", root);
    eng::GameObject* hand = tw.Create("Hand", arm);
    SoakWatch watch;
    watch.AfterFrame(tw.world(), 0.0);
    // Verdict also compares the saved preferences with the file, so a flushed value is put in
    // place first. The single failure expected later then comes from the transform alone.
    eng::Prefs::SetInt("k", 1);
    eng::Prefs::Flush();
    EXPECT_TRUE(watch.Verdict(tw.world()).empty());

    // One NaN component is enough. It sits two levels below the root, so the message has to give
    // the path from the root down.
    hand->transform().SetLocalPosition({0, std::nanf(""), 0});
    watch.AfterFrame(tw.world(), 1.0);
    std::vector<std::string> failures = watch.Verdict(tw.world());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("'Rig/Arm/Hand' has a non-finite transform"), std::string::npos) << failures[0];
}

TEST(SoakWatch, SavedPreferencesThatDontReadBackFail) {
    testing_support::TestWorld tw;
    SoakWatch watch;
    eng::Prefs::SetInt("coins", 5);
    eng::Prefs::SetString("name", "ok");
    ASSERT_TRUE(eng::Prefs::Flush());
    EXPECT_TRUE(watch.Verdict(tw.world()).empty());

    // The file on disk no longer holds what the game does.
    std::ofstream(eng::Prefs::FilePath()) << R"({"coins": {"int": 4}, "name": {"string": "ok"}})";
    // Verdict reads the file anew on each call, so it sees the edit made behind the game's back.
    // Just the differing key is reported; "name" still matches.
    std::vector<std::string> failures = watch.Verdict(tw.world());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("'coins'"), std::string::npos) << failures[0];

    // Text cut off in the middle gives one failure for the file as a whole, not one for each key
    // it should have held.
    std::ofstream(eng::Prefs::FilePath()) << R"({"coins": {"int": 5}, "name": {"str)";
    failures = watch.Verdict(tw.world());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("not a JSON object"), std::string::npos) << failures[0];
}

}  // namespace
