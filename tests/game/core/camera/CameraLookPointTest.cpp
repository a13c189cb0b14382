/*
 * Checks how CameraLookPoint turns what lies ahead of the camera into an aim point and moves two
 * target objects by it. Slabs are placed across the view, a physics step runs the search, and the
 * result is read from static fields. The search waits until a body is set, and the angle between
 * that body and the camera decides whether the first target locks onto the point or drifts. The
 * closing test lets several SetBodyToCamera components compete for the single body. Since this
 * state is static, the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "game/core/camera/CameraLookPoint.h"
#include "game/core/camera/SetBodyToCamera.h"
#include "tests/support/TestWorld.h"

using eng::Vector3;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct LookPointFixture : ::testing::Test {
    testing_support::TestWorld tw;
    CameraLookPoint* look = nullptr;
    eng::Transform* aim = nullptr;
    eng::Transform* aimNoLock = nullptr;
    eng::Transform* body = nullptr;

    LookPointFixture() {
        tw.engine().AddModule<eng::PhysicsModule>();
        CameraLookPoint::SetBody(nullptr, 110);
        // No case yields {9, 9, 9}, as the expected points lie on the z axis, so this value shows
        // that the search has not run.
        CameraLookPoint::ViewPoint = CameraLookPoint::ViewPointNormal = {9, 9, 9};
        aim = &tw.Create("Aim")->transform();
        aimNoLock = &tw.Create("AimNoLock")->transform();
        body = &tw.Create("Body")->transform();
        body->SetPosition({0, 0, -1});
        eng::GameObject* cam = tw.Create("Camera");  // at the origin, facing +Z
        cam->SetActive(false);
        look = cam->AddComponent<CameraLookPoint>();
        look->_targetObject = aim;
        look->_targetObjectNoLock = aimNoLock;
        look->_layerMask = eng::Physics::AllLayers;
        cam->SetActive(true);
    }
    // The world is destroyed after this body runs, so the static reference is dropped while the
    // body object still exists.
    ~LookPointFixture() override { CameraLookPoint::SetBody(nullptr, 110); }

    // A 10 x 10 slab across the view whose near face is `distance` ahead of the camera.
    eng::GameObject* Slab(float distance, bool trigger = false, int layer = 0) {
        eng::GameObject* g = tw.Create("Slab");
        g->SetLayer(layer);
        g->transform().SetPosition({0, 0, distance + 0.5f});
        g->transform().SetLocalScale({10, 10, 1});
        auto* c = g->AddComponent<eng::BoxCollider>();
        if (trigger) c->SetTrigger(true);
        return g;
    }
    // One call makes one physics step and so one search, which the drift test relies on to count
    // its 1% moves.
    void PhysicsStep() { tw.Step(1, 0.02f); }
};

TEST_F(LookPointFixture, NothingHappensUntilABodyIsSet) {
    // The slab gives the search something to hit, so an unchanged view point proves it did not
    // run.
    Slab(10);
    PhysicsStep();
    ExpectNear(CameraLookPoint::ViewPoint, {9, 9, 9});
}

// The camera looks along +Z from the origin, so one z value is enough to describe the expected
// point. When nothing is hit, the normal is expected to be zero.
struct HitCase {
    const char* name;
    struct S {
        float distance;
        bool trigger;
        int layer;
    };
    std::vector<S> slabs;
    int layerMask;
    float expectZ;
    bool expectNormal;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

struct LookPointHits : LookPointFixture, ::testing::WithParamInterface<HitCase> {};

TEST_P(LookPointHits, ChoosesTheViewPoint) {
    const HitCase& c = GetParam();
    for (const auto& s : c.slabs) Slab(s.distance, s.trigger, s.layer);
    look->_layerMask = c.layerMask;
    CameraLookPoint::SetBody(body, 110);
    PhysicsStep();
    ExpectNear(CameraLookPoint::ViewPoint, {0, 0, c.expectZ});
    ExpectNear(CameraLookPoint::ViewPointNormal, c.expectNormal ? Vector3{0, 0, -1} : Vector3{0, 0, 0});
    // The second target sits on the view point itself in each of these cases, hit or no hit.
    ExpectNear(aimNoLock->Position(), CameraLookPoint::ViewPoint);
}

// Three metres is the divide. The nearest hit at 3 or beyond wins, and a closer one is taken when
// there is no far hit: of 50, 1 and 7, the 1 is too close and 7 beats 50, whatever the order of
// creation. The ray reaches 100, yet a miss puts the point at 120. The mask ~(1 << 5) leaves out
// layer 5 alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookPointHits,
    ::testing::Values(
        HitCase{"wall_close_floor_far_takes_the_far", {{2, false, 0}, {40, false, 0}}, -1, 40, true},
        HitCase{"only_a_close_wall_takes_it", {{2, false, 0}}, -1, 2, true},
        HitCase{"nearest_of_the_far_hits", {{50, false, 0}, {1, false, 0}, {7, false, 0}}, -1, 7, true},
        HitCase{"exactly_three_metres_counts_as_far", {{1, false, 0}, {3, false, 0}}, -1, 3, true},
        HitCase{"nothing_hit_looks_120_ahead", {}, -1, 120, false},
        HitCase{"beyond_100_metres_is_not_hit", {{101, false, 0}}, -1, 120, false},
        HitCase{"triggers_are_ignored", {{10, true, 0}, {40, false, 0}}, -1, 40, true},
        HitCase{"masked_out_layers_are_ignored", {{10, false, 5}, {40, false, 0}}, ~(1 << 5), 40, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookPointFixture, AimTargetLocksWithinTheAngleAndDriftsBeyondIt) {
    Slab(20);
    CameraLookPoint::SetBody(body, 110);

    body->SetEulerAngles({0, 90, 0});  // 90 degrees from the camera: within 110
    PhysicsStep();
    ExpectNear(aim->Position(), {0, 0, 20});

    body->SetEulerAngles({0, 120, 0});  // beyond: 1% per step toward 200 m ahead of the body
    Vector3 ahead = body->Position() + body->Forward() * 200.0f;
    // The drift starts from the place where the target was locked, without a jump.
    Vector3 expect = aim->Position();
    for (int i = 0; i < 3; ++i) {
        PhysicsStep();
        // Repeats the easing next to the tested code. The body at z = -1 turned by 120 degrees
        // looks toward about (173.2, 0, -101), so the first step takes the target from (0, 0, 20)
        // to about (1.73, 0, 18.79).
        expect = expect + (ahead - expect) * 0.01f;
        ExpectNear(aim->Position(), expect);
    }
    ExpectNear(aimNoLock->Position(), {0, 0, 20});  // the unlocked target stays on the point
}

TEST_F(LookPointFixture, TurnAngleFromTheQuaternionDot) {
    auto q = [](float yaw) { return eng::Euler(0, yaw, 0); };
    EXPECT_FLOAT_EQ(CameraLookPoint::TurnAngle(q(0), q(0)), 0);
    EXPECT_NEAR(CameraLookPoint::TurnAngle(q(0), q(90)), 90, 1e-3f);
    EXPECT_NEAR(CameraLookPoint::TurnAngle(q(0), q(120)), 120, 1e-3f);
    // 270 degrees one way is 90 the other, and the result carries no sign.
    EXPECT_NEAR(CameraLookPoint::TurnAngle(q(0), q(270)), 90, 1e-3f);  // the short way round
    EXPECT_FLOAT_EQ(CameraLookPoint::TurnAngle(q(10), q(10.01f)), 0);  // below the threshold
}

TEST_F(LookPointFixture, LastEnabledBodyWinsWithItsLockAngle) {
    eng::GameObject* player = tw.Create("Player");
    // The object is already active, so the component is enabled inside AddComponent and the 100
    // assigned afterwards comes too late for that call.
    player->AddComponent<SetBodyToCamera>()->_lockAngle = 100;  // set on enable with the default angle
    EXPECT_EQ(CameraLookPoint::Body(), &player->transform());
    EXPECT_FLOAT_EQ(CameraLookPoint::LockAngle(), 110);
    EXPECT_TRUE(eng::Log::Contains("SetCharacter"));

    eng::GameObject* titan = tw.Create("Titan");
    // Kept inactive until the angle is assigned, so this time enabling passes on 150.
    titan->SetActive(false);
    titan->AddComponent<SetBodyToCamera>()->_lockAngle = 150;
    titan->SetActive(true);
    EXPECT_EQ(CameraLookPoint::Body(), &titan->transform());
    EXPECT_FLOAT_EQ(CameraLookPoint::LockAngle(), 150);

    player->SetActive(false);
    player->SetActive(true);  // enabled again: the player's body is back
    EXPECT_EQ(CameraLookPoint::Body(), &player->transform());

    eng::GameObject* quiet = tw.Create("Quiet");
    quiet->SetActive(false);
    // With this flag off, enabling leaves the current body in place.
    quiet->AddComponent<SetBodyToCamera>()->_setOnEnable = false;
    quiet->SetActive(true);
    EXPECT_EQ(CameraLookPoint::Body(), &player->transform());

    tw.world().Destroy(player);
    // The step lets the destruction finish. The Titan is still active but is not picked as a
    // replacement.
    tw.Step();
    EXPECT_EQ(CameraLookPoint::Body(), nullptr);  // a destroyed body counts as none
}

}  // namespace
