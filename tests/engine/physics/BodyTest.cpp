// Rigid body state: forces, kinematic switching, compound bodies, freezes, sleep and the
// transform sync in both directions.
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class BodyTest : public PhysicsTest {
protected:
    Rigidbody* Floating(const std::string& name, const Vector3& pos, float mass = 2.0f) {
        Rigidbody* rb = BodySphere(name, pos);
        rb->SetMass(mass);
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0);
        return rb;
    }
};

TEST_F(BodyTest, ForceModesChangeVelocityByTheirOwnRule) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one 0.02 s step from a 10-unit push on 2 kg
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = Floating("Ball", {0, 10, 0});
        rb->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Steps(1);
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f) << "forces last one step only";
        eng::Destroy(&rb->gameObject());
        Steps(1);
    }
}

TEST_F(BodyTest, ForceAtAPointAndTorqueSpinTheBody) {
    Rigidbody* rb = Floating("Ball", {0, 10, 0});
    rb->AddForceAtPosition({0, 0, 1}, {1, 10, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->Velocity().z, 0.5f, 1e-4f);
    EXPECT_LT(rb->AngularVelocity().y, -0.1f) << "a push at +X toward +Z turns about -Y";
    Vector3 edge = rb->Position() + Vector3(1, 0, 0);
    Vector3 pv = rb->GetPointVelocity(edge);
    EXPECT_NEAR(pv.z, rb->Velocity().z + Cross(rb->AngularVelocity(), Vector3(1, 0, 0)).z, 1e-4f);
    Rigidbody* spun = Floating("Spun", {5, 10, 0});
    spun->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(spun->AngularVelocity().y, 3.0f, 1e-3f);
}

TEST_F(BodyTest, ExplosionPushesAwayWithFallOffAndLift) {
    Rigidbody* nearBody = Floating("Near", {2, 0, 0});
    Rigidbody* farBody = Floating("Far", {6, 0, 0});
    Rigidbody* outside = Floating("Outside", {20, 0, 0});
    for (Rigidbody* rb : {nearBody, farBody, outside}) rb->AddExplosionForce(10, {0, 0, 0}, 10, 1.0f, ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(nearBody->Velocity().x, farBody->Velocity().x);
    EXPECT_GT(farBody->Velocity().x, 0);
    EXPECT_GT(nearBody->Velocity().y, 0) << "the upwards modifier lifts";
    EXPECT_EQ(outside->Velocity(), Vector3(0));
    // Linear fall-off: 8/10 of the force at distance 2, before the lift tilts it.
    EXPECT_NEAR(Magnitude(nearBody->Velocity()), 10 * 0.8f / 2.0f, 1e-3f);
}

// A kinematic body riding in a dynamic body's hierarchy (a charge stuck on a barrel) moves with
// it and must not push it: the push carries the rider along, which pushes again, every step.
TEST_F(BodyTest, AKinematicBodyCarriedByADynamicOneNeverPushesIt) {
    Ground();
    for (bool carried : {true, false}) {
        SCOPED_TRACE(carried ? "carried" : "beside it");
        Rigidbody* barrel = BodyBox("Barrel", {0, 0.5f, 0}, 10);
        Rigidbody* charge = BodySphere("Charge", {0.45f, 0.6f, 0}, 0.2f);
        charge->SetKinematic(true);
        if (carried) charge->transform().SetParent(&barrel->transform(), true);
        Steps(100);
        const Vector3 p = barrel->transform().Position();
        if (carried) {
            EXPECT_LT(std::abs(p.x) + std::abs(p.z), 0.02f);
            EXPECT_LT(eng::Magnitude(barrel->Velocity()), 0.05f);
        } else {
            EXPECT_GT(std::abs(p.x), 0.05f) << "an overlapping kinematic body that is not carried still pushes";
        }
        eng::Destroy(&charge->gameObject());
        eng::Destroy(&barrel->gameObject());
        Steps(1);
    }
}

TEST_F(BodyTest, KinematicSwitchKeepsTheVelocityReadableAndResumesIt) {
    Rigidbody* rb = Floating("Ball", {0, 10, 0});
    rb->SetVelocity({3, 0, 0});
    Steps(5);
    rb->SetKinematic(true);
    EXPECT_EQ(rb->Velocity(), Vector3(3, 0, 0));
    Vector3 frozenAt = rb->Position();
    Steps(10);
    EXPECT_EQ(rb->Position(), frozenAt) << "a kinematic body moves only when posed";
    EXPECT_EQ(rb->Velocity(), Vector3(3, 0, 0));
    rb->SetKinematic(false);
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, 3.0f, 1e-5f);
    EXPECT_GT(rb->Position().x, frozenAt.x);
}

// Still solids skip each other in the broadphase by their group, which must follow each switch.
TEST_F(BodyTest, ABodySwitchedBetweenKinematicAndDynamicMeetsTheGroundAndOtherBodiesAgain) {
    Ground();
    Rigidbody* rb = BodyBox("Box", {0, 3, 0});
    rb->SetKinematic(true);
    Rigidbody* post = BodyBox("Post", {3, 0.5f, 0});
    post->SetKinematic(true);
    Steps(5);
    rb->SetKinematic(false);
    Steps(100);
    EXPECT_NEAR(rb->Position().y, 0.5f, 0.05f) << "the dynamic body fell through the ground";
    // Kinematic again and dynamic once more: it still lands, and a kinematic post still stops it.
    rb->SetKinematic(true);
    rb->transform().SetPosition({0, 2, 0});
    Steps(5);
    rb->SetKinematic(false);
    rb->SetVelocity({6, 0, 0});
    Steps(100);
    EXPECT_NEAR(rb->Position().y, 0.5f, 0.05f);
    EXPECT_LT(rb->Position().x, 2.05f) << "it went through the kinematic post";
}

TEST_F(BodyTest, KinematicBodiesPushWhatTheyAreMovedInto) {
    Ground();
    Rigidbody* pusher = BodyBox("Pusher", {-2, 0.5f, 0});
    pusher->SetKinematic(true);
    Rigidbody* box = BodyBox("Box", {0, 0.5f, 0});
    Steps(10);
    for (int i = 0; i < 50; ++i) {
        pusher->MovePosition(pusher->Position() + Vector3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher->Position().x, 0.5f, 1e-3f);
    EXPECT_EQ(pusher->transform().Position(), pusher->Position()) << "the move reached the transform";
    EXPECT_GT(box->Position().x, 1.0f);
}

// A limb handed back to its animation goes in one write from where it lay to where the clip
// has it: placed there, it must not kick what it lands beside. Posed on step by step after that
// first write, it pushes what it walks into as any kinematic body does.
TEST_F(BodyTest, ABodyTurnedKinematicIsPlacedByItsFirstPoseAndPushesWithTheNext) {
    Ground();
    struct Case {
        const char* name;
        bool jump;        // one write lands it against the crate; else it walks there at 2.5 m/s
        float minSpeed;   // the crate's top speed over the next steps
        float maxSpeed;
    };
    const Case cases[] = {
        {"placed against the crate", true, 0.0f, 1.0f},
        {"walked into the crate", false, 1.5f, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* limb = BodyBox("Limb", {-4, 0.5f, 0});
        Rigidbody* crate = BodyBox("Crate", {0, 0.5f, 0}, 5);
        Steps(20);  // the limb lies still as a loose body would
        limb->SetKinematic(true);
        Steps(1);
        float top = 0;
        if (c.jump) {
            limb->transform().SetPosition({-0.98f, 0.5f, 0});
            for (int i = 0; i < 10; ++i) {
                Steps(1);
                top = std::max(top, Magnitude(crate->Velocity()));
            }
        } else {
            limb->transform().SetPosition({-2, 0.5f, 0});
            Steps(1);
            for (int i = 0; i < 40; ++i) {
                limb->transform().SetPosition(limb->transform().Position() + Vector3(0.05f, 0, 0));
                Steps(1);
                top = std::max(top, Magnitude(crate->Velocity()));
            }
        }
        EXPECT_GE(top, c.minSpeed);
        EXPECT_LE(top, c.maxSpeed);
        eng::Destroy(&limb->gameObject());
        eng::Destroy(&crate->gameObject());
        Steps(1);
    }
}

TEST_F(BodyTest, CompoundBodyUsesEveryChildColliderAndItsCentre) {
    Ground();
    GameObject* root = tw.Create("Dumbbell");
    root->transform().SetPosition({0, 3, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        GameObject* end = tw.Create("End", root);
        end->transform().SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->SetRadius(0.3f);
    }
    GameObject* heavy = tw.Create("Heavy", root);
    heavy->transform().SetLocalPosition({1, 0, 0});
    heavy->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    Steps(150);
    // Both ends rest on the ground: the root stays level and 0.3 above it.
    EXPECT_NEAR(root->transform().Position().y, 0.3f, 0.02f);
    EXPECT_NEAR(rb->CenterOfMass().y, 0, 1e-5f);
    EXPECT_GT(rb->CenterOfMass().x, 0.1f) << "the extra box pulls the centre toward +X";
    EXPECT_NEAR(Angle(root->transform().Up(), Vec3Up), 0, 2.0f);
    EXPECT_TRUE(rb->IsSleeping());
}

TEST_F(BodyTest, FreezesHoldTheirAxes) {
    Ground();
    Rigidbody* rb = BodyBox("Box", {0, 3, 0});
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->AddForceAtPosition({5, 0, 0}, {0, 3.5f, 0}, ForceMode::Impulse);
    Steps(20);
    EXPECT_NEAR(rb->Position().y, 3.0f, 1e-4f);
    EXPECT_GT(rb->Position().x, 1.0f);
    EXPECT_NEAR(Angle(rb->Rotation(), QuatIdentity()), 0, 1e-3f);
}

TEST_F(BodyTest, TransformMovesTeleportAndStepsWriteBack) {
    Ground();
    Rigidbody* rb = BodyBox("Box", {0, 0.5f, 0});
    Steps(150);
    ASSERT_TRUE(rb->IsSleeping());
    rb->transform().SetPosition({4, 5, 0});
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping()) << "a teleport wakes the body";
    EXPECT_NEAR(rb->Position().x, 4.0f, 1e-4f);
    EXPECT_LT(rb->transform().Position().y, 5.0f) << "and it falls from there";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({4, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, rb);
}

TEST_F(BodyTest, ActiveBodiesListsEnabledBodiesOnly) {
    Rigidbody* a = Floating("A", {0, 0, 0});
    Rigidbody* b = Floating("B", {3, 0, 0});
    Rigidbody* c = Floating("C", {6, 0, 0});
    c->gameObject().SetActive(false);
    std::vector<Rigidbody*> out{nullptr, nullptr, nullptr, nullptr};
    Physics::GetActiveBodies(out);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_NE(std::find(out.begin(), out.end(), a), out.end());
    EXPECT_NE(std::find(out.begin(), out.end(), b), out.end());
    eng::Destroy(&a->gameObject());
    Steps(1);
    Physics::GetActiveBodies(out);
    EXPECT_EQ(out, std::vector<Rigidbody*>{b});
}

TEST(BodyCases, BouncinessAndCombineModes) {
    struct Case {
        float ballBounce;
        PhysicMaterialCombine mode;
        bool bounces;
    };
    const Case cases[] = {
        {1.0f, PhysicMaterialCombine::Average, true},    // (1 + 0) / 2
        {1.0f, PhysicMaterialCombine::Minimum, false},   // min(1, 0)
        {1.0f, PhysicMaterialCombine::Maximum, true},
        {0.0f, PhysicMaterialCombine::Average, false},
    };
    for (const Case& c : cases) {
        testing_support::TestWorld local;
        local.engine().AddModule<PhysicsModule>();
        GameObject* g = local.Create("Ground");
        g->transform().SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        GameObject* ball = local.Create("Ball");
        ball->transform().SetPosition({0, 2, 0});
        auto* rb = ball->AddComponent<Rigidbody>();
        auto* sc = ball->AddComponent<SphereCollider>();
        auto mat = std::make_shared<PhysicMaterial>();
        mat->bounciness = c.ballBounce;
        mat->bounceCombine = c.mode;
        sc->SetMaterial(mat);
        float maxUp = 0;
        for (int i = 0; i < 60; ++i) {
            local.Step(1, 0.02f);
            maxUp = std::max(maxUp, rb->Velocity().y);
        }
        EXPECT_EQ(maxUp > 1.0f, c.bounces) << "bounce " << c.ballBounce << " mode " << static_cast<int>(c.mode);
    }
    EXPECT_FLOAT_EQ(CombineMaterialValue(0.2f, PhysicMaterialCombine::Average, 0.6f, PhysicMaterialCombine::Multiply),
                    0.12f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A collider re-parented with SetParent belongs to the nearest body above it from the next
// step on: under a body it moves with it and is reported as its part, out of every body it
// stays where it is as a static collider.
TEST_F(BodyTest, ReparentedColliderBelongsToItsNewBodyOrBecomesStatic) {
    Rigidbody* a = Floating("A", {0, 5, 0});
    Rigidbody* b = Floating("B", {10, 5, 0});
    GameObject* part = tw.Create("Part", &a->gameObject());
    part->transform().SetLocalPosition({0, 0, 2});
    auto* col = part->AddComponent<SphereCollider>();
    col->SetRadius(0.4f);
    Steps(1);
    ASSERT_EQ(col->AttachedRigidbody(), a);

    part->transform().SetParent(&b->gameObject().transform(), false);
    part->transform().SetLocalPosition({0, 0, 2});
    Steps(1);
    EXPECT_EQ(col->AttachedRigidbody(), b);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 10, 2}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, col);
    EXPECT_EQ(hit.rigidbody, b);
    EXPECT_FALSE(Physics::Raycast({0, 10, 2}, {0, -1, 0}, hit)) << "nothing is left where A held it";
    b->SetVelocity({0, 0, 3});
    Steps(10);
    ASSERT_TRUE(Physics::Raycast({10, 10, 2.6f}, {0, -1, 0}, hit)) << "the part travels with B";
    EXPECT_EQ(hit.collider, col);

    // Out of every body: static where it is, and B moves on without it.
    const Vector3 left = part->transform().Position();
    part->transform().SetParent(nullptr, true);
    Steps(1);
    EXPECT_EQ(col->AttachedRigidbody(), nullptr);
    Steps(20);
    EXPECT_EQ(part->transform().Position(), left);
    ASSERT_TRUE(Physics::Raycast(left + Vector3(0, 5, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, col);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &part->transform());
    EXPECT_FALSE(Physics::Raycast(b->Position() + Vector3(0, 5, 2), {0, -1, 0}, hit))
        << "no ghost of the part travels with B";

    // Moved under a plain object that hangs from A: the nearest body above is A again.
    GameObject* holder = tw.Create("Holder", &a->gameObject());
    part->transform().SetParent(&holder->transform(), false);
    part->transform().SetLocalPosition({0, 0, 2});
    Steps(1);
    EXPECT_EQ(col->AttachedRigidbody(), a);
    ASSERT_TRUE(Physics::Raycast(a->Position() + Vector3(0, 5, 2), {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, a);
    EXPECT_EQ(hit.transform, &a->transform());
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A body disabled and enabled again (a pool's take) keeps its Bullet objects, yet must start from
// what it is now, exactly as a new body would: changes made while it was off all count.
TEST_F(BodyTest, ABodyEnabledAgainStartsLikeANewOne) {
    struct Case {
        const char* what;
        std::function<void(Rigidbody&)> whileOff;
    };
    const Case cases[] = {
        {"moved and turned", [](Rigidbody& b) { b.transform().SetPositionAndRotation({0, 4, 2}, Euler(0, 40, 0)); }},
        {"given a velocity", [](Rigidbody& b) { b.SetVelocity({2, 0, 1}); }},
        {"made larger", [](Rigidbody& b) { b.GetComponent<SphereCollider>()->SetRadius(1.0f); }},
        {"made heavier and kinematic",
         [](Rigidbody& b) {
             b.SetMass(5);
             b.SetKinematic(true);
         }},
        {"pushed just before it went off", [](Rigidbody&) {}},
    };
    Ground();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rigidbody* used = BodySphere("Used", {0, 3, 0});
        Steps(20);
        used->AddForce({0, 0, 5000});
        used->gameObject().SetActive(false);
        c.whileOff(*used);
        // The same state built from nothing, ten metres aside.
        GameObject* fresh = tw.Create("Fresh");
        fresh->transform().SetPositionAndRotation(used->transform().Position() + Vector3{10, 0, 0},
                                                  used->transform().Rotation());
        auto* rb = fresh->AddComponent<Rigidbody>();
        rb->SetMass(used->Mass());
        rb->SetKinematic(used->IsKinematic());
        rb->SetVelocity(used->Velocity());
        fresh->AddComponent<SphereCollider>()->SetRadius(used->GetComponent<SphereCollider>()->Radius());
        used->gameObject().SetActive(true);
        for (int i = 0; i < 60; ++i) {
            Steps(1);
            ASSERT_LT(Distance(used->transform().Position() + Vector3{10, 0, 0}, fresh->transform().Position()), 1e-3f)
                << "step " << i;
        }
        EXPECT_LT(Distance(used->Velocity(), rb->Velocity()), 1e-3f);
        eng::Destroy(&used->gameObject());
        eng::Destroy(fresh);
        Steps(1);
    }
}

}  // namespace
}  // namespace physics_test
