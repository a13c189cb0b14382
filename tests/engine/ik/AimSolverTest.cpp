// Aim and look-at solvers turning their chains toward a target.
#include <gtest/gtest.h>

#include "engine/ik/AimSolver.h"
#include "engine/ik/LookAtSolver.h"
#include "tests/engine/ik/RigFixture.h"

using namespace eng;
using testing_support::BuildTestRig;
using testing_support::TestWorld;

namespace {

// Puts a gun muzzle on the test rig and an aim solver on its root. The world is declared before
// the rig because members are initialised in that order and the rig is built in it.
struct AimFixture : ::testing::Test {
    TestWorld tw;
    testing_support::TestRig rig = BuildTestRig(tw);
    Transform* muzzle = nullptr;
    AimSolver* aim = nullptr;
    void SetUp() override {
        // A gun in the right hand, its muzzle offset from every bone of the chain.
        GameObject* m = tw.Create("Muzzle", &rig.rHand->gameObject());
        m->transform().SetLocalPosition({0.1f, 0.05f, 0.3f});
        muzzle = &m->transform();
        aim = rig.root->gameObject().AddComponent<AimSolver>();
        // Kept disabled so that the pose changes only when a test calls Solve.
        aim->SetEnabled(false);
        // Listed from the body outwards, spine first and hand last.
        aim->bones = {rig.spine, rig.chest, rig.rUpperArm, rig.rLowerArm, rig.rHand};
        aim->aimTransform = muzzle;
        aim->iterations = 6;
    }
    // Measured from the muzzle's current position as well as its rotation, because turning the
    // bones also moves the muzzle.
    float AimError(const Vector3& target) const {
        return Angle(muzzle->Rotation() * Vector3{0, 0, 1}, target - muzzle->Position());
    }
};

TEST_F(AimFixture, AimedAxisPointsAtTargetsAllAround) {
    const Vector3 targets[] = {{3, 1.5f, 5}, {-4, 2, 3}, {0.5f, 0.2f, 6}, {2, 4, 1}, {8, 1, -2}};
    // The pose is not reset between targets, so each solve starts from the previous aim. The last
    // target lies behind the character.
    for (const Vector3& t : targets) {
        aim->ikPosition = t;
        aim->Solve();
        EXPECT_LT(AimError(t), 0.5f) << t.x << "," << t.y << "," << t.z;
    }
}

TEST_F(AimFixture, WeightBlendsFromTheAnimatedAim) {
    const Vector3 t{3, 1.5f, 5};
    const Vector3 before = muzzle->Rotation() * Vector3{0, 0, 1};
    // The whole turn needed from the starting aim. The zero-weight solve leaves the pose alone, so
    // the half-weight solve still starts from there and should cover about half of this angle,
    // with a tenth of it as slack.
    const float full = Angle(before, t - muzzle->Position());

    aim->ikPosition = t;
    aim->positionWeight = 0;
    aim->Solve();
    EXPECT_LT(Angle(muzzle->Rotation() * Vector3{0, 0, 1}, before), 1e-3f);

    aim->positionWeight = 0.5f;
    aim->Solve();
    const float turned = Angle(before, muzzle->Rotation() * Vector3{0, 0, 1});
    EXPECT_NEAR(turned, full * 0.5f, full * 0.1f);
}

// Looks at the two ends of the five-bone chain: a solver that turned only the hand or only the
// spine would fail.
TEST_F(AimFixture, EveryBoneOfTheChainTakesAShare) {
    const Quaternion spineBefore = rig.spine->Rotation();
    const Quaternion handBefore = rig.rHand->Rotation();
    aim->ikPosition = {-4, 2, 3};
    aim->Solve();
    EXPECT_GT(Angle(spineBefore, rig.spine->Rotation()), 1.0f);
    EXPECT_GT(Angle(handBefore, rig.rHand->Rotation()), 1.0f);
}

TEST_F(AimFixture, TargetTransformWinsAndMissingAimedTransformIsANoOp) {
    GameObject* t = tw.Create("Enemy");
    t->transform().SetPosition({-2, 1, 4});
    aim->target = &t->transform();
    aim->Solve();
    EXPECT_LT(AimError(t->transform().Position()), 0.5f);

    const Quaternion chest = rig.chest->Rotation();
    aim->aimTransform = nullptr;
    // The target moves first, so that a solve which still worked would turn the chest visibly.
    // With the old target the pose would barely change in either case.
    t->transform().SetPosition({5, 1, -4});
    aim->Solve();
    EXPECT_LT(Angle(chest, rig.chest->Rotation()), 1e-4f);
}

TEST(LookAtSolver, HeadLooksAtTargetAndSpineShares) {
    TestWorld tw;
    auto rig = BuildTestRig(tw);
    auto* look = rig.root->gameObject().AddComponent<LookAtSolver>();
    look->SetEnabled(false);
    look->head = rig.head;
    look->spine = {rig.spine, rig.chest};
    look->bodyWeight = 0.4f;
    // Taken before the loop, so the later check compares against the untouched rig and not against
    // the previous target's pose.
    const Quaternion spine = rig.spine->Rotation();
    for (const Vector3& t : {Vector3{2, 2, 3}, Vector3{-3, 1, 1}, Vector3{0, 3, 4}}) {
        look->ikPosition = t;
        look->Solve();
        EXPECT_LT(Angle(rig.head->Rotation() * Vector3{0, 0, 1}, t - rig.head->Position()), 0.5f);
    }
    EXPECT_GT(Angle(spine, rig.spine->Rotation()), 1.0f);

    // Without a head weight the head turns only with the spine.
    look->headWeight = 0;
    // Both weights are off and the target moves behind the character, so any remaining influence
    // would show as a turn of the head.
    look->bodyWeight = 0;
    const Quaternion head = rig.head->Rotation();
    look->ikPosition = {4, 1, -3};
    look->Solve();
    EXPECT_LT(Angle(head, rig.head->Rotation()), 1e-3f);
}

}  // namespace
