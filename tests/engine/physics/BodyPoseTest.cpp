// Poses the simulation writes into transforms reach every read below them: objects carried by a
// body, a body carried by a moving parent, interpolated bodies between steps.
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using namespace physics_test;

class BodyPoseTest : public PhysicsTest {
protected:
    static void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
    // Where the local offset of `t` puts it when its parent sits at the body's pose.
    static Vector3 Carried(const Rigidbody& rb, const Vector3& offset) { return rb.Position() + rb.Rotation() * offset; }
};

TEST_F(BodyPoseTest, ObjectsOnATumblingBodyFollowEachStep) {
    Ground();
    Rigidbody* rb = BodyBox("Box", {0, 4, 0});
    GameObject* arm = tw.Create("Arm", &rb->gameObject());
    arm->transform().SetLocalPosition({1, 0, 0});
    GameObject* hand = tw.Create("Hand", arm);
    hand->transform().SetLocalPosition({0, 0.5f, 0});
    rb->AddTorque({0, 0, 3}, ForceMode::Impulse);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        Steps(1);  // the caches were filled by the reads of the step before
        ExpectNear(rb->transform().Position(), rb->Position());
        ExpectNear(arm->transform().Position(), Carried(*rb, {1, 0, 0}));
        ExpectNear(hand->transform().Position(), Carried(*rb, {1, 0.5f, 0}));
        if (HasFailure()) return;
    }
    EXPECT_LT(rb->Position().y, 3.0f) << "it fell";
}

TEST_F(BodyPoseTest, ABodyUnderAMovingParentStaysWhereTheSimulationPutsIt) {
    Ground();
    GameObject* carrier = tw.Create("Carrier");
    carrier->transform().SetLocalEulerAngles({0, 40, 0});
    GameObject* box = tw.Create("Box", carrier);
    box->transform().SetPosition({0, 3, 0});
    Rigidbody* rb = box->AddComponent<Rigidbody>();
    box->AddComponent<BoxCollider>();
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        // The parent turns and slides every frame; the body's world pose is the simulation's.
        carrier->transform().SetLocalPosition({0.1f * static_cast<float>(i), 0, 0});
        carrier->transform().Rotate({0, 5, 0});
        Steps(1);
        ExpectNear(box->transform().Position(), rb->Position(), 1e-3f);
    }
    EXPECT_LT(box->transform().Position().y, 2.5f) << "it fell";
    RaycastHit hit;
    const Vector3 p = box->transform().Position();
    ASSERT_TRUE(Physics::Raycast(p + Vector3(0, 5, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, rb) << "the collider is where the transform says";
}

TEST_F(BodyPoseTest, InterpolatedBodiesMoveTheirChildrenEveryFrame) {
    Rigidbody* rb = BodySphere("Ball", {0, 10, 0});
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    GameObject* tag = tw.Create("Tag", &rb->gameObject());
    tag->transform().SetLocalPosition({0, 1, 0});
    tw.Step(3, 0.02f);
    float last = tag->transform().Position().y;
    // Frames shorter than a step: interpolation moves the body between steps.
    for (int i = 0; i < 12; ++i) {
        tw.Step(1, 0.007f);
        const float y = tag->transform().Position().y;
        EXPECT_NEAR(y, rb->transform().Position().y + 1, 1e-4f);
        EXPECT_LE(y, last);
        last = y;
    }
    EXPECT_LT(last, 11.0f);
}

}  // namespace
