// Root motion: totals over a clip match its declared speed, delivered once per physics step in
// world space; applied to the object when nobody listens. The generated gaits plant their feet:
// a foot carrying weight stays put in the world while the root moves the body.
#include "engine/core/Engine.h"
#include "tests/engine/animation/AnimationFixture.h"

namespace anim_test {
namespace {

using eng::AnimatorUpdateMode;
using eng::Vector3;

class RootMotionTest : public AnimationFixture {};

TEST_F(RootMotionTest, TotalsOverAClipMatchTheDeclaredSpeedTimesLength) {
    for (const char* name : {"clips/Walk_F.json", "clips/Run_F.json", "clips/Walk_R.json", "clips/Run_BL.json"}) {
        SCOPED_TRACE(name);
        auto* mixer = MakeHumanoid(AnimatorUpdateMode::AnimatePhysics);
        auto clip = eng::Assets::Load<eng::AnimationClip>(name);
        Vector3 total{0, 0, 0};
        int deliveries = 0;
        mixer->GetAnimator()->OnRootMotion.Add(nullptr, [&](Vector3 dp, eng::Quaternion) {
            total += dp;
            deliveries++;
        });
        eng::AnimState* s = mixer->Play(clip);
        const uint64_t steps0 = tw.engine().PhysicsSteps();
        tw.Step(120, 1.0f / 60);  // two seconds: several cycles
        EXPECT_EQ(static_cast<uint64_t>(deliveries), tw.engine().PhysicsSteps() - steps0);
        EXPECT_NEAR(eng::Magnitude(total), clip->AverageSpeed * static_cast<float>(s->Time()), 2e-3f);
        // One full cycle in isolation: speed × length.
        Vector3 cycle;
        float yaw;
        clip->RootDelta(0, clip->Length, cycle, yaw);
        EXPECT_NEAR(eng::Magnitude(cycle), clip->AverageSpeed * clip->Length, 1e-3f);
        tw.world().DestroyImmediate(&mixer->gameObject());
    }
}

TEST_F(RootMotionTest, DeltasAreInWorldSpaceAndMoveTheObjectWhenNobodyListens) {
    auto* mixer = MakeHumanoid(AnimatorUpdateMode::AnimatePhysics);
    eng::Animator* a = mixer->GetAnimator();
    a->ApplyRootMotion = true;
    mixer->transform().SetRotation(eng::AngleAxis(90, eng::Vec3Up));  // facing +X
    mixer->Play(YawClip("Spine", 0, 1, true, 2.0f));
    tw.Step(50, 0.02f);
    const Vector3 p = mixer->transform().Position();
    EXPECT_NEAR(p.x, 2.0f, 0.05f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    EXPECT_NEAR(a->DeltaPosition().x, 0.04f, 1e-3f);  // one step's worth

    // With a listener the listener decides; the object stays.
    Vector3 heard{0, 0, 0};
    a->OnRootMotion.Add(nullptr, [&](Vector3 dp, eng::Quaternion) { heard += dp; });
    tw.Step(25, 0.02f);
    EXPECT_NEAR(mixer->transform().Position().x, p.x, 1e-5f);
    EXPECT_NEAR(heard.x, 1.0f, 0.05f);
}

TEST_F(RootMotionTest, NormalModeGathersFramesAndDeliversOncePerPhysicsStep) {
    auto* mixer = MakeHumanoid(AnimatorUpdateMode::Normal);
    auto* s = mixer->Play(YawClip("Spine", 0, 1, true, 3.0f));
    float total = 0;
    int deliveries = 0;
    mixer->GetAnimator()->OnRootMotion.Add(nullptr, [&](Vector3 dp, eng::Quaternion) {
        total += dp.z;
        deliveries++;
    });
    const uint64_t steps0 = tw.engine().PhysicsSteps();
    tw.Step(90, 1.0f / 90);  // frames faster than physics steps
    tw.Step(1, 0.05f);       // lets a last step deliver what the frames gathered
    EXPECT_EQ(static_cast<uint64_t>(deliveries), tw.engine().PhysicsSteps() - steps0);
    EXPECT_NEAR(total, 3.0f * static_cast<float>(s->Time()) - 3.0f * 0.05f, 0.02f);
}

// Tracks one foot over two cycles: while its contact curve is 1, it must not slide.
void ExpectPlantedFeet(AnimationFixture& f, eng::AnimationMixer* mixer, testing_support::TestWorld& tw,
                       const char* clipName) {
    SCOPED_TRACE(clipName);
    mixer->GetAnimator()->ApplyRootMotion = true;
    auto clip = eng::Assets::Load<eng::AnimationClip>(clipName);
    mixer->Play(clip);
    eng::Transform* feet[2] = {mixer->transform().FindDeep("LeftFoot"), mixer->transform().FindDeep("RightFoot")};
    const char* curves[2] = {"LeftFootIK", "RightFootIK"};
    Vector3 anchor[2];
    bool planted[2] = {false, false};
    float worstSlide = 0, lowest = 1, travel = 0;
    Vector3 last = feet[0]->Position();
    const int steps = static_cast<int>(clip->Length * 2 / 0.02f);
    for (int i = 0; i < steps; ++i) {
        tw.Step(1, 0.02f);
        for (int k = 0; k < 2; ++k) {
            const Vector3 p = feet[k]->Position();
            lowest = std::min(lowest, p.y);
            if (mixer->CurveValue(curves[k]) >= 0.999f) {
                if (!planted[k]) anchor[k] = p;
                planted[k] = true;
                worstSlide = std::max(worstSlide, eng::Distance(p, anchor[k]));
            } else {
                planted[k] = false;
            }
        }
        travel += eng::Distance(feet[0]->Position(), last);
        last = feet[0]->Position();
    }
    (void)f;
    EXPECT_LT(worstSlide, 0.03f);  // planted within 3 cm
    EXPECT_NEAR(lowest, eng::humanoid::kAnkleHeight, 0.02f);  // on the ground, not through it
    EXPECT_GT(travel, clip->AverageSpeed * clip->Length * 1.5f);  // the feet do carry the body
}

TEST_F(RootMotionTest, GeneratedGaitsKeepTheirFeetPlanted) {
    for (const char* name : {"clips/Walk_F.json", "clips/Run_F.json", "clips/Walk_R.json", "clips/Walk_B.json"}) {
        auto* mixer = MakeHumanoid(AnimatorUpdateMode::AnimatePhysics);
        ExpectPlantedFeet(*this, mixer, tw, name);
        tw.world().DestroyImmediate(&mixer->gameObject());
    }
}

}  // namespace
}  // namespace anim_test
