// Ballistic prediction against known geometry: free flight matches the closed form, the first
// collision ends the path (also on the very first segment), a path that never hits fills the
// buffer, and the component predicts from its launch point into a buffer made once.
#include "engine/physics/Trajectory.h"
#include "engine/physics/TrajectoryPrediction.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class TrajectoryTest : public PhysicsTest {
protected:
    TrajectorySettings Flat() {
        TrajectorySettings s;
        s.timeStep = 0.1f;
        return s;
    }
};

TEST_F(TrajectoryTest, FreeFlightFollowsGravityAndFillsTheBuffer) {
    Vector3 pts[11];
    TrajectoryResult r = Trajectory::Predict({0, 10, 0}, {3, 0, 0}, Flat(), pts);
    EXPECT_FALSE(r.hit);
    ASSERT_EQ(r.count, 11);
    EXPECT_EQ(pts[0], Vector3(0, 10, 0));
    float g = Physics::Gravity().y;
    // Semi-implicit steps, as the solver integrates: y_n = y0 + g dt^2 n(n+1)/2.
    EXPECT_NEAR(pts[10].x, 3.0f, 1e-4f);
    EXPECT_NEAR(pts[10].y, 10 + g * 0.01f * 55, 1e-3f);
    TrajectoryResult none = Trajectory::Predict({0, 0, 0}, {1, 0, 0}, Flat(), std::span<Vector3>());
    EXPECT_EQ(none.count, 0) << "an empty buffer gets nothing";
}

TEST_F(TrajectoryTest, TheFirstCollisionEndsThePathAtTheSurface) {
    Ground(0);
    Vector3 pts[200];
    TrajectoryResult r = Trajectory::Predict({0, 5, 0}, {4, 4, 0}, Flat(), pts);
    ASSERT_TRUE(r.hit);
    EXPECT_LT(r.count, 200);
    EXPECT_NEAR(pts[r.count - 1].y, 0.0f, 1e-3f) << "the last point lies on the ground";
    EXPECT_EQ(r.hitInfo.collider->gameObject().Name(), "Ground");
    EXPECT_NEAR(r.hitInfo.normal.y, 1.0f, 1e-3f);
    for (int i = 0; i + 1 < r.count; ++i) EXPECT_GT(pts[i].y, 0.0f);
}

TEST_F(TrajectoryTest, AWallRightAtTheMuzzleIsHitOnTheFirstSegment) {
    StaticBox("Wall", {0, 1, 0.5f}, {4, 4, 0.2f});
    Vector3 pts[50];
    TrajectoryResult r = Trajectory::Predict({0, 1, 0}, {0, 0, 20}, Flat(), pts);
    ASSERT_TRUE(r.hit);
    ASSERT_EQ(r.count, 2) << "launch point and the hit";
    EXPECT_NEAR(pts[1].z, 0.4f, 1e-3f);
}

TEST_F(TrajectoryTest, MaskAndRadiusDecideWhatStopsIt) {
    StaticBox("Glass", {0, 1, 3}, {4, 4, 0.2f}, 8);
    Vector3 pts[50];
    TrajectorySettings s = Flat();
    s.layerMask = ~(1 << 8);
    s.useWorldGravity = false;
    s.gravity = {0, 0, 0};
    EXPECT_FALSE(Trajectory::Predict({0, 1, 0}, {0, 0, 5}, s, pts).hit) << "masked-out layer";
    s.layerMask = Physics::DefaultRaycastLayers;
    // A ray passing 0.25 m above the glass's top misses; a ball of radius 0.5 does not.
    EXPECT_FALSE(Trajectory::Predict({0, 3.25f, 0}, {0, 0, 5}, s, pts).hit);
    s.radius = 0.5f;
    TrajectoryResult r = Trajectory::Predict({0, 3.25f, 0}, {0, 0, 5}, s, pts);
    ASSERT_TRUE(r.hit);
    EXPECT_NEAR(pts[r.count - 1].z, 2.467f, 0.01f) << "the ball's centre stops where it touches the edge";
    r = Trajectory::Predict({0, 1, 3}, {0, 0, 5}, s, pts);
    ASSERT_TRUE(r.hit) << "launched from inside the glass";
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.hitInfo.collider->gameObject().Name(), "Glass");
}

TEST_F(TrajectoryTest, TheComponentPredictsFromItsLaunchPoint) {
    Ground(0);
    GameObject* gun = tw.Create("Gun");
    GameObject* muzzle = tw.Create("Muzzle", gun);
    muzzle->transform().SetPosition({0, 2, 0});
    muzzle->transform().SetRotation(LookRotation({0, 0, 1}));
    auto* p = gun->AddComponent<TrajectoryPrediction>();
    p->launchPoint = &muzzle->transform();
    p->launchSpeed = 10;
    EXPECT_EQ(p->PathCount(), 0);
    p->Predict();
    ASSERT_EQ(p->PathCount(), 1);
    std::span<const Vector3> path = p->Path(0);
    EXPECT_EQ(path.front(), Vector3(0, 2, 0));
    EXPECT_TRUE(p->HasHit());
    EXPECT_NEAR(path.back().y, 0.0f, 1e-3f);
    EXPECT_GT(path.back().z, 1.0f);
    EXPECT_TRUE(p->Path(1).empty());
    p->SetLaunchVelocity({0, -50, 0});
    p->Predict();
    EXPECT_NEAR(p->Path(0).back().z, 0.0f, 1e-4f) << "a velocity set from code wins";
    p->Clear();
    EXPECT_EQ(p->PathCount(), 0);
}

}  // namespace
}  // namespace physics_test
