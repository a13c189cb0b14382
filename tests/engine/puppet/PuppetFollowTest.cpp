// Building the puppet from the rig and following the animated pose in each mode.
#include <gtest/gtest.h>

#include "engine/physics/Joints.h"
#include "engine/puppet/PuppetLab.h"
#include "tests/engine/puppet/PuppetFixture.h"

using namespace eng;
using testing_support::PuppetFixture;

namespace {

using PuppetBuild = PuppetFixture;

// Checks the freshly built puppet before any step runs. Of the 11 muscles only the root may have
// no parent, so the loop has to count 10 joints. Each joint must connect to the body of its
// muscle's parent.
TEST_F(PuppetBuild, OneBodyAndJointPerSegmentFromTheRig) {
    Make();
    puppet->totalMass = 70;
    ASSERT_TRUE(puppet->Initiated());
    ASSERT_EQ(puppet->Muscles().size(), 11u);
    float mass = 0;
    int joints = 0;
    for (size_t i = 0; i < puppet->Muscles().size(); ++i) {
        const Muscle& m = M(static_cast<int>(i));
        ASSERT_NE(m.body.Get(), nullptr);
        mass += m.body->Mass();
        // No step has run since Make(), so this is the placement done at creation, not the result
        // of muscles pulling the bodies into line.
        EXPECT_LT(Distance(m.BodyTransform()->Position(), m.target->Position()), 1e-5f);
        if (m.parent >= 0) {
            ASSERT_NE(m.joint.Get(), nullptr) << i;
            EXPECT_EQ(m.joint->ConnectedBody(), M(m.parent).body.Get());
            EXPECT_LT(m.parent, static_cast<int>(i));  // parents first
            ++joints;
        }
        // The lookup has to work from either side, the physics body or the rig bone it follows,
        // and give the same index.
        EXPECT_EQ(puppet->MuscleIndex(m.body.Get()), static_cast<int>(i));
        EXPECT_EQ(puppet->MuscleIndex(m.target.Get()), static_cast<int>(i));
    }
    EXPECT_EQ(joints, 10);
    EXPECT_NEAR(mass, 70, 1e-3f);
    EXPECT_EQ(M(0).target.Get(), Bone("Hips"));
    EXPECT_EQ(puppet->Behaviours().size(), 1u);
    EXPECT_EQ(puppet->ActiveBehaviour(), balance);
}

// There is no character anywhere around this object. The puppet must stay uninitiated and keep an
// empty muscle list through two frames instead of building part of a body.
TEST_F(PuppetBuild, MissingRigIsReportedAndLeavesNoBodies) {
    GameObject* p = tw.Create("Lonely");
    auto* pm = p->AddComponent<RagdollPuppet>();
    tw.Step(2);
    EXPECT_FALSE(pm->Initiated());
    EXPECT_TRUE(pm->Muscles().empty());
}

// Built without the balance behaviour, so nothing can lose its balance here and the errors
// measured come from the muscles following the pose.
TEST_F(PuppetBuild, ActiveModeFollowsAHeldPoseAndAWalk) {
    Make(false);
    // A held pose: arm raised forward, knee bent, head turned.
    Bone("LeftUpperArm")->SetLocalRotation(Euler(-70, 0, 0));
    Bone("RightLowerLeg")->SetLocalRotation(Euler(40, 0, 0));
    Bone("Head")->SetLocalRotation(Euler(0, 30, 0));
    tw.StepSeconds(1.0f);
    float dist = 0, angle = 0;
    FollowError(dist, angle);
    EXPECT_LT(dist, 0.03f);
    EXPECT_LT(angle, 5.0f);
    // The rig shows the bodies when the pose is written.
    float mapped = 1;
    // The angle is read inside the event because the mapped pose is undone again before the next
    // frame starts. The variable begins at 1, so an event that never fires fails the check below.
    puppet->OnPoseWritten += [&] { mapped = Angle(Bone("LeftUpperArm")->Rotation(), BodyOf(3)->Rotation()); };
    tw.Step();
    EXPECT_LT(mapped, 1e-3f);

    auto* walker = character->AddComponent<PuppetLabWalker>();
    walker->radius = 2;
    tw.StepSeconds(3.0f);
    FollowError(dist, angle);
    EXPECT_LT(dist, 0.08f);
    EXPECT_LT(angle, 30.0f);  // fast-swinging shins lag their drives a little
    // Following closely would also succeed if the walker never moved, so the hips must be over
    // half a metre from a point above the origin, where the character was built.
    EXPECT_GT(Distance(BodyOf(0)->Position(), Vector3{0, 0.92f, 0}), 0.5f);  // it walked
}

TEST_F(PuppetBuild, ModesKinematicDisabledAndBack) {
    Make(false);
    int written = 0;
    puppet->OnPoseWritten += [&] { ++written; };
    std::vector<PuppetMode> modes;
    puppet->OnModeChanged += [&](PuppetMode m) { modes.push_back(m); };

    puppet->SetMode(PuppetMode::Kinematic);
    // The bodies turn kinematic inside SetMode() itself, with no step in between.
    EXPECT_TRUE(M(4).body->IsKinematic());
    Bone("LeftLowerArm")->SetLocalRotation(Euler(-60, 0, 0));
    tw.Step(6);
    float dist = 0, angle = 0;
    FollowError(dist, angle);
    EXPECT_LT(dist, 1e-3f);
    EXPECT_LT(angle, 0.5f);

    // Disabling is not instant: the puppet blends for blendTime first, and only after that are the
    // body objects inactive. The extra 0.05 s is three frames of margin.
    puppet->SetMode(PuppetMode::Disabled);
    EXPECT_TRUE(puppet->IsBlending());
    tw.StepSeconds(puppet->blendTime + 0.05f);
    EXPECT_FALSE(puppet->IsBlending());
    EXPECT_FALSE(BodyOf(0)->gameObject().ActiveInHierarchy());
    // The rig keeps its animated pose while the bodies are away.
    EXPECT_LT(Angle(Bone("LeftLowerArm")->LocalRotation(), Euler(-60, 0, 0)), 1e-3f);

    const int before = written;
    tw.Step(3);
    EXPECT_EQ(written, before + 3);  // the pose-written notification comes every frame

    // The rig moves while the bodies are inactive and cannot follow. Switching to Active must
    // therefore put them back on the bones at once, which the hips check confirms before any step.
    character->transform().SetPosition({1, 0, 0});
    puppet->SetMode(PuppetMode::Active);
    EXPECT_TRUE(BodyOf(0)->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(M(0).body->IsKinematic());
    EXPECT_LT(Distance(BodyOf(0)->Position(), Bone("Hips")->Position()), 1e-4f);
    tw.StepSeconds(0.5f);
    FollowError(dist, angle);
    EXPECT_LT(dist, 0.03f);
    // Each switch is reported once and in order, and a finished blend adds no report of its own.
    EXPECT_EQ(modes, (std::vector<PuppetMode>{PuppetMode::Kinematic, PuppetMode::Disabled, PuppetMode::Active}));
}

TEST_F(PuppetBuild, TeleportKeepsOrResetsTheBodies) {
    Make(false);
    tw.StepSeconds(0.3f);
    // The offset is in world axes, so after the teleport it must appear turned by the new
    // rotation. With a 90 degree yaw, an offset of (0, 1, 0.2) becomes (0.2, 1, 0).
    const Vector3 rel = BodyOf(4)->Position() - character->transform().Position();
    // moveToTarget false: the bodies move with the root, keeping their pose to it.
    puppet->Teleport({5, 0, 0}, Euler(0, 90, 0), false);
    EXPECT_LT(Distance(BodyOf(4)->Position() - Vector3{5, 0, 0}, Euler(0, 90, 0) * rel), 1e-4f);
    EXPECT_LT(Distance(character->transform().Position(), Vector3{5, 0, 0}), 1e-6f);

    // Push a body off its bone, then teleport with moveToTarget: it lands on the bone.
    BodyOf(4)->SetPosition(BodyOf(4)->Position() + Vector3{0, 0.5f, 0});
    // With false the half metre push would be carried along to the new place. With true the body's
    // old offset is dropped and it takes the bone's position.
    puppet->Teleport({-3, 0, 2}, QuatIdentity(), true);
    EXPECT_LT(Distance(BodyOf(4)->Position(), Bone("LeftLowerArm")->Position()), 1e-4f);
    tw.StepSeconds(0.5f);
    float dist = 0, angle = 0;
    FollowError(dist, angle);
    EXPECT_LT(dist, 0.03f);
}

}  // namespace
