// A rescaled body's joints keep their anchors on the same points of the bodies (size syringes
// grow and shrink whole ragdolls).
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class JointScaleTest : public PhysicsTest {
public:
    GameObject* root = nullptr;
    Rigidbody* upper = nullptr;
    Rigidbody* lower = nullptr;

    // A kinematic upper limb at y 2 and a dynamic lower limb hanging from it at y 1, joined where
    // they meet (y 1.5), both under one root.
    template <class J>
    J* Build() {
        root = tw.Create("Bot");
        GameObject* u = tw.Create("Upper", root);
        u->transform().SetLocalPosition({0, 2, 0});
        upper = u->AddComponent<Rigidbody>();
        upper->SetKinematic(true);
        u->AddComponent<BoxCollider>()->SetSize({0.2f, 1, 0.2f});
        GameObject* l = tw.Create("Lower", root);
        l->transform().SetLocalPosition({0, 1, 0});
        l->AddComponent<BoxCollider>()->SetSize({0.2f, 1, 0.2f});
        lower = l->AddComponent<Rigidbody>();
        auto* j = l->AddComponent<J>();
        j->SetConnectedBody(upper);
        j->SetAnchor({0, 0.5f, 0});
        return j;
    }
    float LowerY() const { return lower->transform().Position().y; }
};

TEST_F(JointScaleTest, AnchorsFollowTheBodiesWhenTheirObjectIsRescaled) {
    struct Case {
        const char* joint;
        std::function<Joint*(JointScaleTest&)> build;
    } cases[] = {
        {"ConeTwist", [](JointScaleTest& t) { return t.Build<ConeTwistJoint>(); }},
        {"Fixed", [](JointScaleTest& t) { return t.Build<FixedJoint>(); }},
        {"Hinge", [](JointScaleTest& t) { return t.Build<HingeJoint>(); }},
    };
    for (auto& c : cases) {
        c.build(*this);
        Steps(25);
        EXPECT_NEAR(LowerY(), 1.0f, 0.02f) << c.joint;
        // Twice the size: the upper limb's bottom is now at y 3, and the lower limb's top is
        // 1 above its centre, so it hangs at y 2 (a joint that kept its old anchors pulls it to 3).
        root->transform().SetLocalScale({2, 2, 2});
        Steps(50);
        EXPECT_NEAR(LowerY(), 2.0f, 0.05f) << c.joint;
        root->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        Steps(50);
        EXPECT_NEAR(LowerY(), 0.5f, 0.05f) << c.joint;
        tw.world().DestroyImmediate(root);
    }
}

}  // namespace
}  // namespace physics_test
