// The physics settings file: values it can't hold are refused whole, the settings left as they were.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/physics/PhysicsSettings.h"

namespace physics_test {
namespace {

TEST(PhysicsSettingsFile, OutOfRangeNumbersAreRefusedAndNothingChanges) {
    // -1e39 is too large for a float. 4294967297 is 2^32 + 1, which would pass as layer 1 if cut
    // to 32 bits, and 18446744073709551615 is 2^64 - 1, which would turn into -1. The last case
    // puts a valid gravity first, so a half-applied file would show up as y -20.
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"gravity": [0, -1e39, 0]})", "'gravity' must be [x, y, z]"},
        {R"({"ignoreCollisions": [[4294967297, 0]]})", "layer number out of 0..31"},
        {R"({"ignoreCollisions": [[0, -1]]})", "layer number out of 0..31"},
        {R"({"gravity": [0, -20, 0], "ignoreCollisions": [[18446744073709551615, 0]]})", "out of 0..31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        eng::PhysicsSettings s;
        s.Reset();
        try {
            s.Apply(eng::Json::parse(c.json));
            // Records the failure without leaving the test, so the state checks below still run.
            ADD_FAILURE() << "applied";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        EXPECT_EQ(s.gravity.y, -9.81f);
        // All 32 bits set: the layer collides with every layer.
        EXPECT_EQ(s.collides[0], 0xFFFFFFFFu);
        EXPECT_EQ(s.collides[1], 0xFFFFFFFFu);
    }
}

}  // namespace
}  // namespace physics_test
