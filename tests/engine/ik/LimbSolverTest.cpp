// Two-bone limbs and multi-joint legs reaching their goals.
#include <gtest/gtest.h>

#include "engine/ik/LegSolver.h"
#include "engine/ik/LimbSolver.h"
#include "tests/engine/ik/RigFixture.h"

using namespace eng;
using testing_support::BuildTestRig;
using testing_support::TestWorld;

namespace {

struct LimbFixture : ::testing::Test {
    TestWorld tw;
    testing_support::TestRig rig = BuildTestRig(tw);
    // Sets up the left arm from shoulder to hand. Each call adds another solver to the rig root,
    // so a test calls it once.
    LimbSolver* MakeArm() {
        auto* ik = rig.root->gameObject().AddComponent<LimbSolver>();
        ik->SetEnabled(false);
        ik->bone1 = rig.lUpperArm;
        ik->bone2 = rig.lLowerArm;
        ik->bone3 = rig.lHand;
        return ik;
    }
    // Both lengths come from the current pose, so a test that wants the original values must store
    // them before solving.
    float UpperLength() const { return Distance(rig.lUpperArm->Position(), rig.lLowerArm->Position()); }
    float LowerLength() const { return Distance(rig.lLowerArm->Position(), rig.lHand->Position()); }
};

TEST_F(LimbFixture, ReachesReachableGoalsAndKeepsBoneLengths) {
    LimbSolver* ik = MakeArm();
    const float l1 = UpperLength(), l2 = LowerLength();
    const Vector3 shoulder = rig.lUpperArm->Position();
    // The goals are relative to the shoulder, which must not move, so the list stays valid through
    // all the solves. The arm is not reset in between.
    const Vector3 goals[] = {
        shoulder + Vector3{-0.3f, -0.2f, 0.1f},  // bent out and down
        shoulder + Vector3{0.1f, 0, 0.35f},      // across the chest
        shoulder + Vector3{-0.1f, 0.4f, 0},      // overhead
        shoulder + Vector3{-0.52f, 0, 0.05f},    // nearly straight
    };
    for (const Vector3& g : goals) {
        ik->SetGoal(g, QuatIdentity());
        ik->Solve();
        EXPECT_LT(Distance(rig.lHand->Position(), g), 1e-3f) << g.x << "," << g.y << "," << g.z;
        EXPECT_NEAR(UpperLength(), l1, 1e-4f);
        EXPECT_NEAR(LowerLength(), l2, 1e-4f);
        EXPECT_NEAR(Distance(rig.lUpperArm->Position(), shoulder), 0, 1e-5f);  // the root joint stays
    }
}

TEST_F(LimbFixture, OutOfReachStretchesTowardGoal) {
    LimbSolver* ik = MakeArm();
    const Vector3 shoulder = rig.lUpperArm->Position();
    // Far beyond the arm's length, so the hand can only point towards the goal with the arm
    // straight. Its distance from the shoulder is then the sum of both bone lengths.
    const Vector3 g = shoulder + Vector3{0, -2, 0};
    ik->SetGoal(g, QuatIdentity());
    ik->Solve();
    Vector3 dir = Normalized(rig.lHand->Position() - shoulder);
    EXPECT_LT(Angle(dir, Vector3{0, -1, 0}), 1.0f);
    EXPECT_NEAR(Distance(rig.lHand->Position(), shoulder), UpperLength() + LowerLength(), 1e-3f);
}

TEST_F(LimbFixture, WeightsBlendPositionAndRotation) {
    LimbSolver* ik = MakeArm();
    const Vector3 start = rig.lHand->Position();
    const Vector3 g = rig.lUpperArm->Position() + Vector3{-0.3f, -0.2f, 0.1f};
    const Quaternion goalRot = Euler(0, 90, 0);

    // The weight is set before SetGoal and still counts afterwards, so setting a goal does not
    // turn the weight back on.
    ik->positionWeight = 0;
    ik->SetGoal(g, goalRot);
    ik->Solve();
    EXPECT_LT(Distance(rig.lHand->Position(), start), 1e-5f);

    // The previous solve left the hand at its start, so half weight should land midway between
    // start and goal.
    ik->positionWeight = 0.5f;
    ik->Solve();
    EXPECT_LT(Distance(rig.lHand->Position(), Lerp(start, g, 0.5f)), 1e-3f);

    ik->positionWeight = 1;
    ik->rotationWeight = 1;
    ik->Solve();
    EXPECT_LT(Angle(rig.lHand->Rotation(), goalRot), 0.1f);
}

TEST_F(LimbFixture, BendGoalChoosesTheSideTheElbowPointsTo) {
    LimbSolver* ik = MakeArm();
    GameObject* hint = tw.Create("Hint");
    const Vector3 shoulder = rig.lUpperArm->Position();
    // Closer than the arm's full length, so the elbow has to move off the line from shoulder to
    // hand and the hint decides to which side.
    const Vector3 g = shoulder + Vector3{-0.35f, 0, 0};
    ik->bendGoal = &hint->transform();
    ik->bendGoalWeight = 1;
    // The second pass starts with the elbow bent to the wrong side, so the hint has to swing it
    // across.
    for (float side : {1.0f, -1.0f}) {
        hint->transform().SetPosition(shoulder + Vector3{-0.2f, 0, side});
        ik->SetGoal(g, QuatIdentity());
        ik->Solve();
        EXPECT_LT(Distance(rig.lHand->Position(), g), 1e-3f);
        // Multiplying by side lets one check serve both directions: for side -1 the elbow's z
        // offset must be below -0.1.
        EXPECT_GT((rig.lLowerArm->Position().z - shoulder.z) * side, 0.1f) << side;
    }
}

TEST_F(LimbFixture, TargetTransformOverridesGoal) {
    LimbSolver* ik = MakeArm();
    GameObject* t = tw.Create("Grip");
    t->transform().SetPosition(rig.lUpperArm->Position() + Vector3{-0.2f, -0.3f, 0.2f});
    ik->target = &t->transform();
    // A decoy goal at the world origin, which the target transform must override.
    ik->SetGoal(Vec3Zero, QuatIdentity());
    ik->Solve();
    EXPECT_LT(Distance(rig.lHand->Position(), t->transform().Position()), 1e-3f);
}

struct LegFixture : ::testing::Test {
    TestWorld tw;
    Transform* joints[4] = {};
    LegSolver* leg = nullptr;
    void SetUp() override {
        // A three-segment mech leg, bent, hip first.
        const Vector3 local[4] = {{0, 2, 0}, {0.4f, 0.3f, 0}, {0.3f, -0.8f, 0}, {-0.1f, -0.9f, 0}};
        // Null for the first joint only; each later joint hangs from the one before, which makes
        // the chain.
        GameObject* parent = nullptr;
        for (int i = 0; i < 4; ++i) {
            GameObject* g = tw.Create("J" + std::to_string(i), parent);
            g->transform().SetLocalPosition(local[i]);
            joints[i] = &g->transform();
            parent = g;
        }
        // The solver sits on an object of its own outside the chain and knows the leg only through
        // points, pushed in hip-first order so that the foot is the last point.
        leg = tw.Create("Leg")->AddComponent<LegSolver>();
        for (Transform* j : joints) leg->points.push_back(j);
        leg->SetEnabled(false);
    }
};

TEST_F(LegFixture, FootEndReachesGoalsAndRaisesPostUpdateOnce) {
    int posts = 0;
    leg->OnPostUpdate += [&] { ++posts; };
    EXPECT_EQ(leg->LastPoint(), joints[3]);
    const Vector3 hip = joints[0]->Position();
    // The first goal moves the foot only 0.2 sideways from its starting place; the others need
    // larger changes of the bend. All lie within the leg's total length of about 2.26.
    const Vector3 goals[] = {hip + Vector3{0.6f, -1.4f, 0.2f}, hip + Vector3{-0.3f, -1.2f, -0.4f},
                             hip + Vector3{0.2f, -0.8f, 0}};
    int expected = 0;
    for (const Vector3& g : goals) {
        leg->ikPosition = g;
        leg->Solve();
        ++expected;
        EXPECT_LT(Distance(joints[3]->Position(), g), 5e-3f);
        // Compared after every solve, so an extra or missing notification shows at the goal that
        // caused it.
        EXPECT_EQ(posts, expected);
        EXPECT_LT(Distance(joints[0]->Position(), hip), 1e-5f);
    }
}

}  // namespace
