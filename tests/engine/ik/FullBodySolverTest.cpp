// Full-body effectors and the modifiers that act through them: grounder, recoil, hit reaction.
#include <gtest/gtest.h>

#include "engine/ik/FullBodySolver.h"
#include "engine/ik/FootGrounder.h"
#include "engine/ik/HitReactionSolver.h"
#include "engine/ik/IkModule.h"
#include "engine/ik/RecoilSolver.h"
#include "tests/engine/ik/RigFixture.h"

using namespace eng;
using testing_support::BuildTestRig;
using testing_support::TestWorld;

namespace {

// Gives each test a full-body solver on the rig root, disabled so that it acts only when Solve is
// called by hand.
struct BodyFixture : ::testing::Test {
    TestWorld tw;
    testing_support::TestRig rig = BuildTestRig(tw);
    FullBodySolver* ik = nullptr;
    void SetUp() override {
        ik = rig.root->gameObject().AddComponent<FullBodySolver>();
        ik->SetEnabled(false);
    }
};

TEST_F(BodyFixture, FindsTheRigBones) {
    EXPECT_TRUE(ik->Ready());
    EXPECT_EQ(ik->Bone(RigBone::Hips), rig.hips);
    EXPECT_EQ(ik->Bone(RigBone::RightLowerArm), rig.rLowerArm);
    EXPECT_EQ(ik->Bone(RigBone::LeftFoot), rig.lFoot);
}

// The cases share one solver and one rig, so every goal after the first is reached from the pose
// that the previous case left.
TEST_F(BodyFixture, HandEffectorsReachPositionAndRotation) {
    struct Case {
        FullBodyEffector effector;
        Transform* hand;
        Vector3 goal;
    };
    const Case cases[] = {
        {FullBodyEffector::RightHand, rig.rHand, {0.45f, 1.2f, 0.35f}},
        {FullBodyEffector::LeftHand, rig.lHand, {-0.3f, 1.15f, 0.25f}},
        {FullBodyEffector::RightHand, rig.rHand, {0.2f, 1.8f, 0.2f}},
    };
    for (const Case& c : cases) {
        // Must be a reference: the goal and weights are written straight into the solver's own
        // effector.
        IKEffector& e = ik->GetEffector(c.effector);
        e.position = c.goal;
        e.rotation = Euler(10, 80, 0);
        e.positionWeight = 1;
        e.rotationWeight = 1;
        ik->Solve();
        EXPECT_LT(Distance(c.hand->Position(), c.goal), 1e-3f);
        EXPECT_LT(Angle(c.hand->Rotation(), e.rotation), 0.1f);
        // Releases this hand, so that its old goal does not pull on the body in the next case.
        e.positionWeight = e.rotationWeight = 0;
    }
}

// The feet are given no effector weight, yet they have to hold position and rotation while the
// pelvis drops 0.15 and shifts forward and sideways.
TEST_F(BodyFixture, BodyEffectorMovesThePelvisWhileFeetStayPlanted) {
    const Vector3 lf = rig.lFoot->Position(), rf = rig.rFoot->Position();
    const Quaternion lfr = rig.lFoot->Rotation();
    const Vector3 handOffset = rig.rHand->Position() - rig.hips->Position();
    ik->body.position = rig.hips->Position() + Vector3{0.05f, -0.15f, 0.1f};
    ik->body.positionWeight = 1;
    ik->Solve();
    // The pelvis is held to a far tighter tolerance than the feet, which the legs must bring back
    // after the body has moved.
    EXPECT_LT(Distance(rig.hips->Position(), ik->body.position), 1e-5f);
    EXPECT_LT(Distance(rig.lFoot->Position(), lf), 1e-3f);
    EXPECT_LT(Distance(rig.rFoot->Position(), rf), 1e-3f);
    EXPECT_LT(Angle(rig.lFoot->Rotation(), lfr), 0.1f);
    // Hands without weight ride along with the body.
    EXPECT_LT(Distance(rig.rHand->Position() - rig.hips->Position(), handOffset), 1e-4f);
}

TEST_F(BodyFixture, EffectorTargetTransformAndWeightZeroLeavesThePose) {
    const Vector3 hand = rig.lHand->Position();
    // No effector has a weight yet, so this solve must leave the hand where it was.
    ik->Solve();
    EXPECT_LT(Distance(rig.lHand->Position(), hand), 1e-6f);

    GameObject* grip = tw.Create("Grip");
    grip->transform().SetPosition({-0.35f, 1.1f, 0.3f});
    // The goal comes from the transform; the effector's own position is never set here.
    ik->leftHand.target = &grip->transform();
    ik->leftHand.positionWeight = 1;
    ik->Solve();
    EXPECT_LT(Distance(rig.lHand->Position(), grip->transform().Position()), 1e-3f);
}

TEST_F(BodyFixture, GrounderFollowsStepsUpAndDown) {
    auto* g = rig.root->gameObject().AddComponent<FootGrounder>();
    // Switched off while ik is assigned and on afterwards, so the grounder is enabled with its
    // body solver already known. It then acts through the plain ik->Solve call below. The recoil
    // and hit reaction tests use the same order.
    g->SetEnabled(false);
    g->ik = ik;
    g->SetEnabled(true);
    // Ground height per side: x < 0 is the left foot.
    float left = 0, right = 0;
    // Replaces a ray cast with flat ground. It hits only when the ray points down, starts at or
    // above the ground and is long enough: from height 0.5 with length 0.6, ground at 0.2 is hit
    // and ground at -0.2 is missed. Only the hit point is filled in.
    g->query = [&](const Vector3& o, const Vector3& dir, float len, int, GroundHit& hit) {
        float h = o.x < 0 ? left : right;
        if (o.y < h || o.y - len > h || dir.y >= 0) return false;
        hit.point = {o.x, h, o.z};
        return true;
    };
    struct Case {
        float left, right, pelvis;
    };
    // The expected pelvis offset is the lower of the two foot offsets: 0.2 and 0 give 0, while
    // -0.2 and 0 give -0.2, so that the lower foot can still reach its ground.
    const Case cases[] = {{0.2f, 0, 0}, {-0.2f, 0, -0.2f}, {0.1f, 0.1f, 0.1f}, {0.8f, 0, 0}};
    for (const Case& c : cases) {
        left = c.left;
        right = c.right;
        // With both speeds at 0 a single Solve is expected to reach the full offset.
        g->footSpeed = g->pelvisSpeed = 0;
        const Vector3 lf = rig.lFoot->Position(), rf = rig.rFoot->Position(), hips = rig.hips->Position();
        ik->Solve();
        const float expectLeft = c.left > g->maxStep ? 0 : c.left;  // above the rays: no ground
        EXPECT_NEAR(rig.lFoot->Position().y - lf.y, expectLeft, 2e-3f) << c.left << " " << c.right;
        EXPECT_NEAR(rig.rFoot->Position().y - rf.y, c.right, 2e-3f);
        EXPECT_NEAR(rig.hips->Position().y - hips.y, c.pelvis, 2e-3f);
        // Put the rig back for the next case.
        rig.hips->SetLocalPosition({0, 1, 0});
        for (Transform* t : {rig.lUpperLeg, rig.lLowerLeg, rig.rUpperLeg, rig.rLowerLeg, rig.lFoot, rig.rFoot})
            t->SetLocalRotation(QuatIdentity());
    }
}

TEST_F(BodyFixture, RecoilKicksTheHandBackAndDiesOut) {
    auto* r = rig.root->gameObject().AddComponent<RecoilSolver>();
    r->SetEnabled(false);
    r->ik = ik;
    r->SetEnabled(true);
    const Vector3 hand = rig.rHand->Position();
    r->Fire(1);
    EXPECT_FLOAT_EQ(r->Amount(), 1);
    ik->Solve();
    EXPECT_LT(rig.rHand->Position().z, hand.z - 0.05f);  // pushed back along the root's forward

    // Half the duration leaves about half the kick. A second kick of 1 then gives about 1.5, which
    // is why the bound of 1.3 tells adding apart from restarting at 1. The last wait runs slightly
    // past the full duration, after which the amount must be exactly 0.
    tw.StepSeconds(r->duration * 0.5f);
    EXPECT_NEAR(r->Amount(), 0.5f, 0.1f);
    r->Fire(1);  // kicks add up
    EXPECT_GT(r->Amount(), 1.3f);
    tw.StepSeconds(r->duration + 0.05f);
    EXPECT_EQ(r->Amount(), 0);
}

TEST_F(BodyFixture, HitReactionFlinchesOnlyMappedCollidersAndFades) {
    auto* h = rig.root->gameObject().AddComponent<HitReactionSolver>();
    h->SetEnabled(false);
    h->ik = ik;
    // Any component stands in for the chest collider.
    Component* chestCollider = rig.chest->gameObject().AddComponent<RecoilSolver>();
    Component* other = rig.head->gameObject().AddComponent<RecoilSolver>();
    HitPoint hp;
    hp.collider = chestCollider;
    hp.effector = FullBodyEffector::Body;
    hp.bone = rig.spine;
    h->hitPoints.push_back(hp);
    h->SetEnabled(true);

    // A collider without a hit point is refused and starts nothing.
    EXPECT_FALSE(h->Hit(other, {0, 0, 1}, rig.head->Position()));
    EXPECT_FALSE(h->InProgress());
    const Vector3 hips = rig.hips->Position();
    const Quaternion spine = rig.spine->Rotation();
    // Asserted, because the rest needs a running reaction. The force points along +z, so the body
    // effector should push the hips that way while the mapped spine bone turns.
    ASSERT_TRUE(h->Hit(chestCollider, {0, 0, 2}, rig.chest->Position() + Vector3{0, 0.1f, -0.1f}));
    tw.StepSeconds(h->length * 0.5f);
    ik->Solve();
    EXPECT_GT(rig.hips->Position().z - hips.z, 0.1f);  // pushed along the force
    EXPECT_GT(Angle(spine, rig.spine->Rotation()), 5.0f);
    // Together with the first wait this makes one and a half lengths, well past the end of the
    // reaction.
    tw.StepSeconds(h->length);
    EXPECT_FALSE(h->InProgress());
}

TEST(IkModuleStep, EnabledSolversRunAfterAnimationDisabledOnlyByHand) {
    TestWorld tw;
    tw.engine().AddModule<IkModule>();
    auto rig = BuildTestRig(tw);
    auto* ik = rig.root->gameObject().AddComponent<FullBodySolver>();
    ik->rightHand.position = {0.45f, 1.2f, 0.35f};
    ik->rightHand.positionWeight = 1;
    int solves = 0;
    // Counts finished solves: three steps give three, two steps while disabled add none, and a
    // call by hand gives the fourth.
    ik->OnPostUpdate += [&] { ++solves; };
    tw.Step(3);
    EXPECT_EQ(solves, 3);
    EXPECT_LT(Distance(rig.rHand->Position(), ik->rightHand.position), 1e-3f);
    ik->SetEnabled(false);
    tw.Step(2);
    EXPECT_EQ(solves, 3);
    ik->Solve();
    EXPECT_EQ(solves, 4);
}

TEST(IkSceneFile, EffectorsAndHitPointsReadFromAScene) {
    TestWorld tw;
    tw.engine().AddModule<IkModule>();
    // The references cover another object and the character itself. The hit point takes the body
    // solver as its collider, so any component will do there too.
    tw.LoadSceneText(R"({"objects": [
        {"id": "grip", "name": "Grip", "position": [0.3, 1.2, 0.3]},
        {"id": "char", "name": "Character", "components": [
            {"type": "FullBodySolver", "enabled": false,
             "rightHand": {"target": {"ref": "grip"}, "positionWeight": 1, "rotationWeight": 0.5}},
            {"type": "HitReactionSolver", "ik": {"ref": "char", "component": "FullBodySolver"},
             "hitPoints": [{"collider": {"ref": "char", "component": "FullBodySolver"}, "effector": "LeftHand"}]}]}
    ]})");
    auto* ik = tw.FindInScene("Character")->GetComponent<FullBodySolver>();
    ASSERT_NE(ik, nullptr);
    EXPECT_EQ(ik->rightHand.target.Get(), &tw.FindInScene("Grip")->transform());
    EXPECT_FLOAT_EQ(ik->rightHand.rotationWeight, 0.5f);
    auto* h = tw.FindInScene("Character")->GetComponent<HitReactionSolver>();
    ASSERT_EQ(h->hitPoints.size(), 1u);
    EXPECT_EQ(h->hitPoints[0].effector, FullBodyEffector::LeftHand);

    // A misspelt key inside the nested effector must fail the load; ignoring it would silently
    // leave the weight at its default.
    EXPECT_ANY_THROW(tw.LoadSceneText(R"({"objects": [{"name": "C", "components": [
        {"type": "FullBodySolver", "leftHand": {"positionWieght": 1}}]}]})"));
}

}  // namespace
