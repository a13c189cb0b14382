// Scene queries against known geometry: a row of boxes along +Z at z = 5, 10, 15.
#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class QueryTest : public PhysicsTest {
protected:
    // With unit boxes the faces met from the origin are at z 4.5, 9.5 and 14.5, and the trigger
    // spans z 12 to 13, between Mid and Far. Near and Trig are on layer 0, Mid on 2 and Far on 8,
    // so a mask can tell them apart. The distances and counts in the tests follow from these
    // numbers.
    void SetUp() override {
        near = StaticBox("Near", {0, 0, 5});
        mid = StaticBox("Mid", {0, 0, 10}, {1, 1, 1}, 2);  // Ignore Raycast
        far = StaticBox("Far", {0, 0, 15}, {1, 1, 1}, 8);
        trig = Trigger("Trig", {0, 0, 12.5f}, 0.5f);
    }
    GameObject *near = nullptr, *mid = nullptr, *far = nullptr, *trig = nullptr;
};

TEST_F(QueryTest, ClosestRayReportsTheNearestFaceWithFullPayload) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // Without a body the hit carries the collider's own transform; for a compound body it is the
    // body's, as a later test checks.
    EXPECT_EQ(hit.transform, &near->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f)) << "max distance stops short of the box";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "a zero direction hits nothing";
}

TEST_F(QueryTest, MasksAndTriggerRuleDecideWhatTheRaySees) {
    struct Case {
        const char* what;
        Vector3 origin;
        int mask;
        QueryTriggerInteraction q;
        const char* expect;  // nullptr: no hit
    };
    // The origins choose what lies ahead. From z 7 Near is behind, and Mid at 9.5 comes before
    // Trig at 12, so only the mask decides between them. From z 11 Mid is behind too, and Trig
    // stands in front of Far unless triggers are ignored.
    const Case cases[] = {
        {"default mask skips Ignore Raycast, hits the trigger", {0, 0, 7}, Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, "Trig"},
        {"all layers include Ignore Raycast", {0, 0, 7}, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, "Mid"},
        {"ignoring triggers reaches the far box", {0, 0, 11}, Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::Ignore, "Far"},
        {"mask of layer 8 only", {0, 0, 0}, 1 << 8, QueryTriggerInteraction::UseGlobal, "Far"},
        {"mask of an empty layer", {0, 0, 0}, 1 << 9, QueryTriggerInteraction::Collide, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, {0, 0, 1}, hit, Physics::Infinity, c.mask, c.q);
        if (!c.expect) {
            EXPECT_FALSE(got) << c.what;
            // There is no hit to look at, and a null name must not reach the comparison below.
            continue;
        }
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(hit.collider->gameObject().Name(), c.expect) << c.what;
    }
    // Has to follow the loop: its first case uses UseGlobal and expects the trigger to be hit.
    // From z 11 the same ray now passes through Trig and reaches Far.
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 11}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Far") << "the global rule now skips triggers";
}

TEST_F(QueryTest, AllHitsAgreeWithClosestAndRespectTheBuffer) {
    RaycastHit hits[8];
    int n = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 8, Physics::Infinity, Physics::AllLayers);
    ASSERT_EQ(n, 4);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(hits[i].collider->gameObject().Name());
    // Sorted because the test relies on no order among the hits; the nearest one is looked up by
    // distance instead.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Far", "Mid", "Near", "Trig"}));
    auto nearest = std::min_element(hits, hits + n, [](auto& a, auto& b) { return a.distance < b.distance; });
    RaycastHit closest;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, closest, Physics::Infinity, Physics::AllLayers));
    EXPECT_EQ(nearest->collider, closest.collider);
    EXPECT_FLOAT_EQ(nearest->distance, closest.distance);

    RaycastHit small[2];
    small[1].distance = -7;  // a guard the query must not write past
    // Four colliders lie on the ray, yet the result is 1: the count is of hits written, not of
    // hits found.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, small, 1, Physics::Infinity, Physics::AllLayers), 1);
    EXPECT_EQ(small[1].distance, -7);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, small, 0), 0);
    // Near at 4.5 and Mid at 9.5 are within 11; Trig starts at 12.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 8, 11.0f, Physics::AllLayers), 2) << "max distance";
}

TEST_F(QueryTest, SphereCastsSkipOrReportWhatTheyStartIn) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0.8f, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Near") << "a ray from x=0.8 misses, the sphere does not";
    // The box's edge at x 0.5 is 0.3 from the line of the sphere's centre. On contact the centre
    // is therefore sqrt(0.25 - 0.09) = 0.4 short of the face at 4.5, a distance of 4.1.
    EXPECT_NEAR(hit.distance, 4.5f - std::sqrt(0.5f * 0.5f - 0.3f * 0.3f), 0.05f);
    EXPECT_FALSE(Physics::Raycast({0.8f, 0, 0}, {0, 0, 1}, hit, 6.0f));

    // Starting inside Near: the closest cast ignores it, the all-form reports it at distance 0.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 5}, 0.25f, {0, 0, 1}, hit, 20.0f, Physics::DefaultRaycastLayers,
                                    QueryTriggerInteraction::Ignore));
    // Near is skipped as the start, Mid by the mask and Trig by the trigger rule, which leaves
    // Far.
    EXPECT_EQ(hit.collider->gameObject().Name(), "Far");
    RaycastHit hits[8];
    int n = Physics::SphereCastAll({0, 0, 5}, 0.25f, {0, 0, 1}, hits, 8, 20.0f, Physics::AllLayers);
    ASSERT_EQ(n, 4);
    // Without this flag the checks in the loop would pass unnoticed if Near were missing from the
    // hits.
    bool sawStart = false;
    for (int i = 0; i < n; ++i)
        if (hits[i].collider == near->GetComponent<Collider>()) {
            sawStart = true;
            EXPECT_EQ(hits[i].distance, 0.0f);
            // The cast starts inside the box, so the expected normal simply points back against
            // the cast direction.
            EXPECT_NEAR(hits[i].normal.z, -1.0f, 1e-5f);
        }
    EXPECT_TRUE(sawStart);
    EXPECT_EQ(Physics::SphereCastAll({0, 0, 5}, 0.25f, {0, 0, 1}, hits, 2, 20.0f, Physics::AllLayers), 2);
}

TEST_F(QueryTest, OverlapsFillTheBufferOncePerColliderAndNeverPastIt) {
    Collider* buf[8] = {};
    int n = Physics::OverlapSphere({0, 0, 10}, 3.0f, buf, 8);
    // The sphere reaches from z 7 to 13. No mask is passed and Mid on layer 2 is still found, so
    // the default here is wider than DefaultRaycastLayers.
    ASSERT_EQ(n, 2);  // Mid and Trig; Near and Far are 5 away
    std::vector<std::string> names{buf[0]->gameObject().Name(), buf[1]->gameObject().Name()};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Mid", "Trig"}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 10}, 3.0f, buf, 8, Physics::AllLayers, QueryTriggerInteraction::Ignore), 1);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 10}, 3.0f, buf, 8, 1 << 0), 1) << "layer mask leaves the trigger only";
    buf[1] = nullptr;
    // Radius 30 takes in all four colliders, but only one slot is offered; the null in the second
    // must survive.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 10}, 30.0f, buf, 1), 1);
    EXPECT_EQ(buf[1], nullptr);
    // Covers z 7 to 8, while Near ends at 5.5 and Mid begins at 9.5.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 7.5f}, 0.5f, buf, 8), 0) << "the gap between boxes";

    // A long thin box along Z touches all four; turned 90 degrees it touches only Mid.
    EXPECT_EQ(Physics::OverlapBox({0, 0, 10}, {0.1f, 0.1f, 6}, buf, 8), 4);
    // The size is given as half extents, so the unturned box runs from z 4 to 16. Turned about up,
    // its long side lies along X and it covers only z 9.9 to 10.1, within Mid.
    EXPECT_EQ(Physics::OverlapBox({0, 0, 10}, {0.1f, 0.1f, 6}, buf, 8, Euler(0, 90, 0), Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore),
              1);
}

// The body's object has no collider of its own; both shapes sit on children, 2 to either side. The
// queries run without a physics step first, so the parts must be found as soon as they are added.
TEST_F(QueryTest, ChildCollidersOfACompoundBodyAreHitOnTheirOwn) {
    GameObject* root = tw.Create("Body");
    root->transform().SetPosition({0, 5, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* a = tw.Create("PartA", root);
    a->transform().SetLocalPosition({-2, 0, 0});
    a->AddComponent<BoxCollider>();
    GameObject* b = tw.Create("PartB", root);
    b->transform().SetLocalPosition({2, 0, 0});
    b->SetLayer(8);
    b->AddComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "PartB");
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.collider->AttachedRigidbody(), rb);
    EXPECT_EQ(hit.transform, &root->transform()) << "the body's transform, the child is in the collider field";
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
    // Filtering goes by the layer of the collider's object. The body's object is on layer 0, which
    // this mask allows, and PartB is still left out.
    EXPECT_FALSE(Physics::Raycast({2, 10, 0}, {0, -1, 0}, hit, 100, 1 << 0)) << "PartB's own layer is 8";
    ASSERT_TRUE(Physics::Raycast({-2, 10, 0}, {0, -1, 0}, hit, 100, 1 << 0));
    EXPECT_EQ(hit.collider->gameObject().Name(), "PartA");
    EXPECT_EQ(hit.transform, &root->transform());
    RaycastHit all[4];
    // One hit although the body has two colliders: the ray at x 2 crosses PartB alone.
    ASSERT_EQ(Physics::RaycastAll({2, 10, 0}, {0, -1, 0}, all, 4), 1);
    EXPECT_EQ(all[0].transform, &root->transform());
    ASSERT_TRUE(Physics::SphereCast({2, 10, 0}, 0.2f, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "PartB");
    EXPECT_EQ(hit.transform, &root->transform());
}

// The parts of a body stay hit as themselves through the re-registrations a ragdoll goes through:
// a part's collider off and on again, the body off and on again, a part taken over from another body.
TEST_F(QueryTest, CompoundPartsAreHitAsThemselvesAfterReRegistering) {
    auto makeBody = [&](const char* name, float z) {
        GameObject* root = tw.Create(name);
        root->transform().SetPosition({0, 5, z});
        auto* rb = root->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        // Kinematic, so the bodies stay where they were put through all the steps and the fixed
        // ray positions below remain valid.
        rb->SetKinematic(true);
        return rb;
    };
    Rigidbody* body = makeBody("Body", 0);
    Rigidbody* other = makeBody("Other", 20);
    std::vector<Collider*> parts;
    for (int i = 0; i < 3; ++i) {
        GameObject* p = tw.Create("Part" + std::to_string(i), &body->gameObject());
        // Puts the parts at x -3, 0 and 3, far enough apart that a ray down through one misses the
        // others.
        p->transform().SetLocalPosition({-3.0f + 3.0f * static_cast<float>(i), 0, 0});
        parts.push_back(p->AddComponent<SphereCollider>());
    }
    GameObject* guest = tw.Create("Guest", &other->gameObject());
    guest->AddComponent<BoxCollider>();
    // Compares collider pointers, so parts mixed up with one another would be noticed. A failed
    // ASSERT leaves only this lambda, and the test carries on with its next stage.
    auto expectParts = [&](const char* when) {
        for (int i = 0; i < 3; ++i) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({-3.0f + 3.0f * static_cast<float>(i), 10, 0}, {0, -1, 0}, hit)) << when;
            EXPECT_EQ(hit.collider, parts[static_cast<size_t>(i)]) << when;
            EXPECT_EQ(hit.rigidbody, body) << when;
        }
    };
    Steps(1);
    expectParts("at first");
    parts[1]->SetEnabled(false);
    Steps(1);
    RaycastHit hit;
    // The ray at x 0 can meet only the middle part: the body itself has no collider, and Guest is
    // still at z 20.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit)) << "a part switched off is gone";
    parts[1]->SetEnabled(true);
    Steps(1);
    expectParts("a part switched off and on");
    body->SetEnabled(false);
    Steps(1);
    body->SetEnabled(true);
    Steps(1);
    expectParts("the body switched off and on");
    guest->transform().SetParent(&body->transform(), false);
    // Guest ends up at (0, 5, 3) in the world and spans z 2.5 to 3.5, clear of the rays at z 0
    // that expectParts sends.
    guest->transform().SetLocalPosition({0, 0, 3});
    Steps(1);
    expectParts("a part taken over");
    ASSERT_TRUE(Physics::Raycast({0, 10, 3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Guest");
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_FALSE(Physics::Raycast({0, 10, 20}, {0, -1, 0}, hit)) << "nothing of it is left with its old body";
    // Other has lost its only collider to Body, so switching it off must not take away any part
    // that Body now holds.
    other->SetEnabled(false);
    Steps(1);
    expectParts("its old body switched off");
}

TEST_F(QueryTest, ScreenPointRayGoesThroughTheCentreAndCorners) {
    // The middle pixel of an 800 by 600 screen looks straight ahead, wherever the camera stands.
    Ray centre = Physics::ScreenPointToRay({400, 300}, {800, 600}, {0, 1, -10}, QuatIdentity(), 60);
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-5f);
    RaycastHit hit;
    // Only the direction is reused. From the camera's own height of y 1 the ray would pass over
    // Near, whose top is at 0.5.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, centre.direction}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Near");
    Ray top = Physics::ScreenPointToRay({400, 600}, {800, 600}, {0, 0, 0}, QuatIdentity(), 60);
    // The 60 degrees are the full vertical field of view, so the middle of the top edge lies half
    // of that, 30, above forward.
    EXPECT_NEAR(Angle(top.direction, Vec3Forward), 30.0f, 1e-3f);
    EXPECT_GT(top.direction.y, 0) << "screen y grows upward";
}

}  // namespace
}  // namespace physics_test
