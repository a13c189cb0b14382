// Which strikes make the player flinch, and how hard: a moving body's hit above the least
// impulse reacts with at least the clamp, along the contact normal.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/player/PhysicalHitDetector.h"
#include "tests/support/TestWorld.h"

namespace {

// Each row fills a hand-built Collision, with no physics stepped, and ReactionForce must give the
// expected verdict. Where it reacts, the force is the impulse over 100, raised to at least 1: 300
// gives 3, while 50 gives 0.5 and so 1.
struct Strike {
    const char* name;
    bool withBody;
    float speed;
    float impulse;
    bool reacts;
    float force;
};

TEST(PhysicalHitDetector, ReactsOnlyToHardHitsFromMovingBodies) {
    testing_support::TestWorld tw;
    eng::Rigidbody* other = tw.Create("Crate")->AddComponent<eng::Rigidbody>();
    const Strike cases[] = {
        {"impulse 50 at 2 m/s: the clamp", true, 2, 50, true, 1},
        {"impulse 300 at 2 m/s", true, 2, 300, true, 3},
        {"slower than a tenth of the least impulse", true, 0.9f, 300, false, 0},
        {"impulse at the least: not above it", true, 2, 10, false, 0},
        {"a static collider", false, 2, 300, false, 0},
    };
    for (const Strike& c : cases) {
        eng::Collision hit;
        hit.rigidbody = c.withBody ? other : nullptr;
        hit.otherVelocity = {0, 0, c.speed};
        hit.impulse = {0, c.impulse, 0};
        hit.contactCount = 1;
        hit.contacts[0].normal = {0, 0, -1};
        // The out parameter is compared only in rows that react, so a rejected hit is judged by
        // the return value alone.
        eng::Vector3 force{0, 0, 0};
        EXPECT_EQ(PhysicalHitDetector::ReactionForce(hit, 10, 100, force), c.reacts) << c.name;
        if (c.reacts) {
            // The impulse points along y but the normal along -z, so z and the full length
            // together prove that nothing of y leaks in.
            EXPECT_NEAR(force.z, -c.force, 1e-4f) << c.name;
            EXPECT_NEAR(eng::Magnitude(force), c.force, 1e-4f) << c.name;
        }
    }
}

}  // namespace
