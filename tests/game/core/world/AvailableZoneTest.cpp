// Allowed areas: a body that leaves them is brought back to a spawn point once the grace second
// has passed, at rest; one that comes back within the second stays where it is.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameComponents.h"
#include "game/core/world/AvailableZone.h"
#include "game/core/world/AvailableZoneDetectorTP.h"
#include "game/core/world/CharSpawnPoints.h"
#include "tests/support/TestWorld.h"

namespace {

// The comma expression runs both registrations while the globals are initialised, before a test
// builds its world, and leaves the flag true.
bool registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                   testing_support::AddRegistrar(&eng::RegisterPhysicsComponents), true);

// Well out of reach: 1.5 s at 10 m/s carries the ball to x = 15 at most, so ending near here can
// only come from being moved.
const eng::Vector3 kSpawn{20, 5, 0};

// A 4 m allowed box around the origin, one spawn point far outside it, and a ball in the box
// that must stay inside.
struct Area {
    testing_support::TestWorld tw;
    eng::Rigidbody* ball = nullptr;
    AvailableZoneDetectorTP* detector = nullptr;
    int exits = 0, enters = 0;

    // With `spawnPoint` false the CharSpawnPoints component still exists but its list is empty,
    // which is the case the last test needs.
    explicit Area(bool spawnPoint = true) {
        tw.engine().AddModule<eng::PhysicsModule>();
        eng::GameObject* zone = tw.Create("Zone");
        zone->AddComponent<eng::BoxCollider>()->SetSize({4, 4, 4});
        zone->GetComponent<eng::BoxCollider>()->SetTrigger(true);
        zone->AddComponent<AvailableZone>();
        eng::GameObject* points = tw.Create("Spawns");
        if (spawnPoint) {
            eng::GameObject* p = tw.Create("Point", points);
            p->transform().SetPosition(kSpawn);
            points->AddComponent<CharSpawnPoints>()->_points.push_back(&p->transform());
        } else {
            points->AddComponent<CharSpawnPoints>();
        }
        eng::GameObject* b = tw.Create("Ball");
        ball = b->AddComponent<eng::Rigidbody>();
        b->AddComponent<eng::SphereCollider>()->SetRadius(0.25f);
        detector = b->AddComponent<AvailableZoneDetectorTP>();
        detector->_rb = ball;
        // Listening starts before the first step, so entering the zone at the start may already be
        // counted in `enters`.
        detector->OnExitPlayzone.Add(this, [this] { ++exits; });
        detector->OnEnterPlayzone.Add(this, [this] { ++enters; });
        // A few frames for physics to report the ball inside the zone before a test moves it.
        tw.Step(3);
    }
    // The pointer is static and would outlive this world, leaving the next test with a destroyed
    // component.
    ~Area() { CharSpawnPoints::CurrentInstance = nullptr; }
    eng::Vector3 At() const { return ball->transform().Position(); }
};

TEST(AvailableZone, ABodyStillOutsideAfterTheGraceSecondIsBroughtToASpawnPointAtRest) {
    Area a;
    ASSERT_EQ(a.detector->ControlZonesCount(), 1) << "starts inside";
    a.ball->SetUseGravity(false);
    a.ball->SetVelocity({10, 0, 0});
    // The box ends at x = 2, so the ball leaves after about 0.2 s and is some 0.3 s into its grace
    // second here.
    a.tw.StepSeconds(0.5f);
    EXPECT_EQ(a.exits, 1);
    EXPECT_LE(a.detector->ControlZonesCount(), 0);
    EXPECT_GT(a.At().x, 2) << "outside, and left there during the grace second";
    // Now 1.5 s in total, past the end of the grace second at about 1.2 s. A ball that kept its 10
    // m/s would leave the 0.3 m tolerance within 0.03 s.
    a.tw.StepSeconds(1.0f);
    EXPECT_LT(eng::Distance(a.At(), kSpawn), 0.3f) << a.At().x << " " << a.At().y << " " << a.At().z;
    EXPECT_LT(eng::Magnitude(a.ball->Velocity()), 0.01f);
}

TEST(AvailableZone, ABodyBackWithinTheGraceSecondStaysWhereItIs) {
    Area a;
    a.ball->SetUseGravity(false);
    a.ball->SetVelocity({0, 0, 0});
    a.ball->transform().SetPosition({5, 0, 0});
    a.tw.StepSeconds(0.4f);
    EXPECT_EQ(a.exits, 1);
    // Compared as a difference, because the start inside the zone may have raised the notification
    // too.
    const int entersBefore = a.enters;
    a.ball->transform().SetPosition({0, 0, 0});
    a.tw.StepSeconds(0.2f);
    EXPECT_GT(a.enters, entersBefore) << "re-entry raises the enter notification";
    EXPECT_EQ(a.detector->ControlZonesCount(), 1);
    // Runs beyond the moment the grace second would have ended, so a countdown still pending after
    // the return would show as a jump to the spawn point.
    a.tw.StepSeconds(1.5f);
    EXPECT_LT(eng::Distance(a.At(), {0, 0, 0}), 0.1f) << "brought back although it had returned";
}

TEST(AvailableZone, WithNoSpawnPointTheBodyStaysAndTheSceneErrorIsLogged) {
    Area a(false);
    eng::Log::Capture(true);
    a.ball->SetUseGravity(false);
    a.ball->SetVelocity({10, 0, 0});
    a.tw.StepSeconds(1.5f);
    EXPECT_TRUE(eng::Log::Contains("Ball left the allowed areas and can't be brought back"));
    // About 15 m after 1.5 s at 10 m/s: the ball was not pulled back.
    EXPECT_GT(a.At().x, 10);
    eng::Log::Capture(false);
    eng::Log::ResetCounts();
}

}  // namespace
