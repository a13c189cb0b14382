// Off the edge of the world: a player who walks off the ground does not fall for ever; a second
// after leaving the play area the body is back on a spawn point, at rest, with the ragdoll on it,
// and walks on.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/play/PlaySession.h"

using eng::Vector3;
using eng::input::Key;

namespace {

// The scene's player spawn points (feet).
constexpr Vector3 kSpawns[] = {{0, 0.5f, 0}, {6, 0.5f, -4}, {-6, 0.5f, -4}};

float NearestSpawn(Vector3 p) {
    float best = 1e9f;
    for (Vector3 s : kSpawns) best = std::min(best, std::hypot(p.x - s.x, p.z - s.z));
    return best;
}

TEST(PlayWorldEdge, WalkingOffTheGroundBringsThePlayerBackToASpawnPoint) {
    // 3 m from the ground's far edge, facing it.
    play::PlaySession s([](eng::Json& scene) { play::PlacePlayer(scene, {0, 0, 27}); });
    s.Hold(Key::W);
    ASSERT_TRUE(s.Until([&] { return s.Position().y < -3; }, 6)) << "never walked off the ground";
    s.Release(Key::W);
    float lowest = s.Position().y;
    const bool back = s.Until(
        [&] {
            lowest = std::min(lowest, s.Position().y);
            return s.Position().y > -1 && NearestSpawn(s.Position()) < 1.0f;
        },
        5);
    ASSERT_TRUE(back) << "still at " << s.Position().x << " " << s.Position().y << " " << s.Position().z;
    EXPECT_GT(lowest, -30) << "fell far before being brought back";
    // Standing there: not sinking through the ground, the ragdoll with the body.
    s.Seconds(2);
    EXPECT_GT(s.Position().y, -0.5f);
    EXPECT_LT(s.Position().y, 1.5f);
    EXPECT_LT(std::fabs(s.Velocity().y), 1.0f);
    EXPECT_LT(eng::Distance(s.HipsPosition(), s.Position()), 2.0f);
    EXPECT_FALSE(s.Dead());
    EXPECT_LT(NearestSpawn(s.Position()), 1.5f);
    // And it walks on from there.
    const Vector3 from = s.Position();
    s.Hold(Key::W);
    s.Seconds(1.5f);
    s.Release(Key::W);
    EXPECT_GT(eng::Distance(s.Position(), from), 1.5f);
}

}  // namespace
