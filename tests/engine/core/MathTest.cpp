/*
 * Checks rotation, scalar and vector helpers against hand-worked values, then the seeded random
 * source. Vector results go through one tolerance-based comparison, while results that must be
 * exact use plain equality. The random test relies on state behind static calls, so it seeds
 * before it draws.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace eng;

static void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, LeftHandedRotationsAndEulerOrder) {
    ExpectVec(Euler(0, 90, 0) * Vec3Forward, Vec3Right);  // yaw turns +Z toward +X
    ExpectVec(Euler(90, 0, 0) * Vec3Forward, Vec3Down);   // pitch turns +Z down
    ExpectVec(Euler(0, 0, 90) * Vec3Right, Vec3Up);       // roll turns +X up
    // Z, then X, then Y.
    Quaternion q = Euler(30, 40, 50);
    // The rightmost factor acts first: 50 of roll, then 30 of pitch, then 40 of yaw.
    Quaternion manual = AngleAxis(40, Vec3Up) * AngleAxis(30, Vec3Right) * AngleAxis(50, Vec3Forward);
    EXPECT_NEAR(Angle(q, manual), 0.0f, 1e-3f);
    ExpectVec(EulerAngles(q), Vector3(30, 40, 50), 1e-3f);
    // Angles read back wrapped into one turn: -10 returns as 350 and 370 as 10.
    ExpectVec(EulerAngles(Euler(-10, 370, 0)), Vector3(350, 10, 0), 1e-3f);
}

TEST(Math, LookAndFromToRotations) {
    ExpectVec(LookRotation(Vec3Right) * Vec3Forward, Vec3Right);
    ExpectVec(LookRotation(Vec3Right) * Vec3Up, Vec3Up);
    ExpectVec(FromToRotation(Vec3Up, Vec3Forward) * Vec3Up, Vec3Forward);
    // Opposite vectors have a zero cross product and so no single turning axis; only the landing
    // point is checked.
    ExpectVec(FromToRotation(Vec3Up, Vec3Down) * Vec3Up, Vec3Down);
    EXPECT_EQ(AngleAxis(30, Vec3Zero), QuatIdentity());
    EXPECT_EQ(Angle(Vec3Zero, Vec3Up), 0.0f);
    EXPECT_NEAR(Angle(Vec3Up, Vec3Right), 90.0f, 1e-4f);
}

TEST(Math, ScalarHelpers) {
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2.
    struct Case {
        float v, expect;
    } rounds[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}};
    for (auto c : rounds) EXPECT_EQ(RoundHalfEven(c.v), c.expect) << c.v;
    EXPECT_FLOAT_EQ(Repeat(-1.0f, 360.0f), 359.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20.0f);
    // The shorter way round is signed: 10 to 350 is -20, not 340.
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20.0f);
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(Lerp(0.f, 10.f, 2.f), 10.f);
    EXPECT_FLOAT_EQ(LerpUnclamped(0.f, 10.f, 2.f), 20.f);
    ExpectVec(MoveTowards(Vec3Zero, Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
}

TEST(Math, SmoothDampSettlesWithoutOvershoot) {
    float v = 0, x = 0;
    for (int i = 0; i < 200; ++i) {
        x = SmoothDamp(x, 1.0f, v, 0.3f, 0.02f);
        EXPECT_LE(x, 1.0f + 1e-6f);
    }
    EXPECT_NEAR(x, 1.0f, 1e-3f);
}

TEST(Math, VectorSlerpTurnsAndScales) {
    // Length and direction blend separately: 2 and 4 give 3, and 90 degrees gives 45. A straight
    // blend would give (1, 0, 2), about 2.24 long.
    Vector3 r = Slerp(Vector3(2, 0, 0), Vector3(0, 0, 4), 0.5f);
    EXPECT_NEAR(Magnitude(r), 3.0f, 1e-4f);
    EXPECT_NEAR(Angle(r, Vec3Right), 45.0f, 1e-3f);
}

TEST(Random, SeededRangesAndEnds) {
    Random::Seed(42);
    float a = Random::Value();
    Random::Seed(42);
    EXPECT_EQ(a, Random::Value());
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper end, while the float range may return it.
        int r = Random::Range(0, 3);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 3);
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
}
