// Interpolated bodies at a frame rate that is not the physics rate: the drawn pose lags the
// simulated one, and writing only one part of the pose (as a mover that turns its body each step
// does) must not pull the other part back to the drawn pose.
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Turns its object a little about up in every physics step, writing only the rotation.
class TurnEachStep : public Component {
    ENG_COMPONENT(TurnEachStep, Component)
public:
    float degrees = 1;

protected:
    void OnPhysicsStep() override {
        Transform& t = transform();
        t.SetRotation(AngleAxis(degrees, Vec3Up) * t.Rotation());
    }
};

class InterpolationTest : public PhysicsTest, public ::testing::WithParamInterface<RigidbodyInterpolation> {
protected:
    Rigidbody* Coasting(bool turning) {
        Rigidbody* rb = BodySphere("Coaster", {0, 10, 0});
        rb->SetUseGravity(false);
        rb->SetInterpolation(GetParam());
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
        if (turning) rb->gameObject().AddComponent<TurnEachStep>();
        tw.Step(1, 1.0f / 60);
        rb->SetVelocity({0, 0, 4});
        return rb;
    }
};

TEST_P(InterpolationTest, ARotationWrittenEachStepLeavesTheBodyMovingAtItsSpeed) {
    Rigidbody* rb = Coasting(true);
    const Vector3 start = rb->Position();
    const Quaternion turn0 = rb->Rotation();
    tw.StepSeconds(2, 1.0f / 60);  // 60 Hz frames over 50 Hz steps: every frame is interpolated
    EXPECT_NEAR(rb->Position().z - start.z, 8, 0.1f) << "a rotation write moved the body back";
    EXPECT_NEAR(rb->Velocity().z, 4, 1e-3f);
    // The turns all landed: 100 steps of one degree.
    EXPECT_NEAR(Angle(turn0, rb->Rotation()), 100, 1.5f);
    // What is drawn is never more than one step behind.
    EXPECT_NEAR(rb->transform().Position().z, rb->Position().z, 4 * 0.02f + 1e-3f);
}

TEST_P(InterpolationTest, APositionWriteStillTeleportsAndKeepsTheSimulatedRotation) {
    Rigidbody* rb = Coasting(false);
    rb->transform().SetRotation(AngleAxis(30, Vec3Up));
    tw.StepSeconds(0.5f, 1.0f / 60);
    const Quaternion simulated = rb->Rotation();
    rb->transform().SetPosition({5, 10, 0});
    tw.Step(1, 1.0f / 60);
    tw.Step(1, 1.0f / 60);
    EXPECT_NEAR(rb->Position().x, 5, 1e-4f);
    EXPECT_LT(rb->Position().z, 0.2f) << "the teleport was lost";
    EXPECT_NEAR(Angle(simulated, rb->Rotation()), 0, 0.01f);
    EXPECT_NEAR(rb->Velocity().z, 4, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Modes, InterpolationTest,
                         ::testing::Values(RigidbodyInterpolation::None, RigidbodyInterpolation::Interpolate,
                                           RigidbodyInterpolation::Extrapolate),
                         [](const auto& info) { return std::string(EnumNames<RigidbodyInterpolation>::names[static_cast<int>(info.param)]); });

}  // namespace
}  // namespace physics_test
