// Collision and trigger notifications: order, payloads, delivery targets, and listeners that
// change the world from inside a callback.
#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, AFallingBoxEntersStaysAndExitsWithPayload) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    Rigidbody* box = BodyBox("Box", {0, 2, 0}, 2.0f);
    auto* log = box->gameObject().AddComponent<ContactLog>();
    Steps(60);
    ASSERT_EQ(log->Count("CollisionEnter"), 1);
    EXPECT_EQ(log->entries.front().kind, "CollisionEnter");
    const Collision& hit = log->entries.front().collision;
    EXPECT_EQ(hit.gameObject, ground);
    EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // Dropped 1.5 m: about 5.4 m/s at impact; relative velocity is the ground's minus the box's.
    EXPECT_NEAR(hit.relativeVelocity.y, 5.4f, 0.4f);
    EXPECT_GT(hit.impulse.y, 2.0f * 4.0f) << "the ground stopped 2 kg at ~5 m/s";
    ASSERT_GE(hit.contactCount, 1);
    for (const ContactPoint& cp : hit.Contacts()) {
        EXPECT_NEAR(cp.normal.y, 1.0f, 1e-3f) << "normals point toward the receiver";
        EXPECT_NEAR(cp.point.y, 0.0f, 0.05f);
        EXPECT_EQ(cp.thisCollider, box->gameObject().GetComponent<Collider>());
        EXPECT_EQ(cp.otherCollider, ground->GetComponent<Collider>());
    }
    ASSERT_EQ(groundLog->Count("CollisionEnter"), 1);
    const Collision& mirror = groundLog->entries.front().collision;
    EXPECT_EQ(mirror.rigidbody, box);
    // The box's own incoming velocity, though the solver has already stopped it.
    EXPECT_NEAR(mirror.otherVelocity.y, -5.4f, 0.4f);
    EXPECT_NEAR(hit.otherVelocity.y, 0.0f, 1e-6f) << "the ground does not move";
    EXPECT_NEAR(mirror.impulse.y, -hit.impulse.y, 1e-4f);
    EXPECT_NEAR(mirror.Contacts()[0].normal.y, -1.0f, 1e-3f);
    EXPECT_GT(log->Count("CollisionStay"), 0);
    EXPECT_EQ(log->Count("CollisionExit"), 0);

    // Lifted away: one exit, then silence.
    box->SetPosition({0, 10, 0});
    box->SetUseGravity(false);
    box->SetVelocity({0, 0, 0});
    Steps(3);
    EXPECT_EQ(log->Count("CollisionExit"), 1);
    EXPECT_EQ(groundLog->Count("CollisionExit"), 1);
    EXPECT_EQ(log->entries.back().kind, "CollisionExit");
}

TEST_F(ContactTest, CallbacksReachTheColliderObjectAndTheBodyObject) {
    Ground();
    GameObject* root = tw.Create("Root");
    root->transform().SetPosition({0, 1, 0});
    root->AddComponent<Rigidbody>();
    auto* rootLog = root->AddComponent<ContactLog>();
    GameObject* foot = tw.Create("Foot", root);
    foot->transform().SetLocalPosition({0, -0.5f, 0});
    foot->AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto* footLog = foot->AddComponent<ContactLog>();
    Steps(40);
    EXPECT_EQ(rootLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(footLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(footLog->entries.front().collision.contacts[0].thisCollider, foot->GetComponent<Collider>());
}

TEST(ContactCases, TriggersReportBodiesKinematicBodiesAndOtherTriggers) {
    struct Case {
        const char* what;
        bool kinematic;
        bool visitorIsTrigger;
        bool visitorHasBody;
        bool expectEvents;
    };
    const Case cases[] = {
        {"dynamic body", false, false, true, true},
        {"kinematic body", true, false, true, true},
        {"trigger on a kinematic body", true, true, true, true},
        {"static collider: no body on either side", false, false, false, false},
    };
    for (const Case& c : cases) {
        testing_support::TestWorld local;
        local.engine().AddModule<PhysicsModule>();
        GameObject* zone = local.Create("Zone");
        auto* zc = zone->AddComponent<SphereCollider>();
        zc->SetTrigger(true);
        zc->SetRadius(1);
        auto* zoneLog = zone->AddComponent<ContactLog>();
        GameObject* v = local.Create("Visitor");
        v->transform().SetPosition({5, 0, 0});
        Rigidbody* rb = nullptr;
        if (c.visitorHasBody) {
            rb = v->AddComponent<Rigidbody>();
            rb->SetUseGravity(false);
            rb->SetKinematic(c.kinematic);
        }
        auto* vc = v->AddComponent<BoxCollider>();
        vc->SetTrigger(c.visitorIsTrigger);
        auto* visitorLog = v->AddComponent<ContactLog>();
        local.Step(2, 0.02f);
        v->transform().SetPosition({0, 0, 0});
        local.Step(3, 0.02f);
        v->transform().SetPosition({5, 0, 0});
        local.Step(2, 0.02f);
        if (!c.expectEvents) {
            EXPECT_TRUE(zoneLog->entries.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1) << c.what;
        EXPECT_GE(zoneLog->Count("TriggerStay"), 1) << c.what;
        EXPECT_EQ(zoneLog->Count("TriggerExit"), 1) << c.what;
        EXPECT_EQ(visitorLog->Count("TriggerEnter"), 1) << c.what;
        EXPECT_EQ(zoneLog->entries.front().other, "Visitor") << c.what;
        EXPECT_EQ(zoneLog->Count("CollisionEnter"), 0) << c.what;
    }
}

TEST(ContactCases, NoExitWhenAColliderIsDisabledOrDestroyedInsideATrigger) {
    for (bool destroy : {false, true}) {
        testing_support::TestWorld local;
        local.engine().AddModule<PhysicsModule>();
        GameObject* zone = local.Create("Zone");
        auto* zc = zone->AddComponent<SphereCollider>();
        zc->SetTrigger(true);
        zc->SetRadius(2);
        auto* zoneLog = zone->AddComponent<ContactLog>();
        GameObject* v = local.Create("Visitor");
        v->AddComponent<Rigidbody>()->SetUseGravity(false);
        auto* vc = v->AddComponent<SphereCollider>();
        local.Step(3, 0.02f);
        ASSERT_EQ(zoneLog->Count("TriggerEnter"), 1);
        if (destroy) eng::Destroy(v);
        else vc->SetEnabled(false);
        local.Step(5, 0.02f);
        EXPECT_EQ(zoneLog->Count("TriggerExit"), 0) << (destroy ? "destroyed" : "disabled");
        if (!destroy) {
            // Enabled again inside: a fresh enter.
            vc->SetEnabled(true);
            local.Step(2, 0.02f);
            EXPECT_EQ(zoneLog->Count("TriggerEnter"), 2);
        }
    }
}

TEST_F(ContactTest, ListenersMayDestroyAndQueryInsideCallbacks) {
    Ground();
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < 4; ++i) boxes.push_back(BodyBox("Box" + std::to_string(i), {i * 2.0f, 1.0f, 0}));
    GameObject* ground = tw.FindInScene("Ground");
    auto* log = ground->AddComponent<ContactLog>();
    int queries = 0;
    log->hook = [&](const std::string& kind, Collider& other) {
        if (kind != "CollisionEnter") return;
        RaycastHit hit;
        if (Physics::Raycast(other.transform().Position() + Vector3(0, 5, 0), {0, -1, 0}, hit)) ++queries;
        Collider* around[4];
        Physics::OverlapSphere(other.transform().Position(), 3.0f, around, 4);
        // The first box to land takes every other box with it.
        for (Rigidbody* b : boxes) eng::Destroy(&b->gameObject());
    };
    Steps(60);
    EXPECT_EQ(log->Count("CollisionEnter"), 1) << "destroyed bodies send nothing more";
    EXPECT_EQ(log->Count("CollisionExit"), 0);
    EXPECT_EQ(queries, 1);
    Steps(5);
    EXPECT_EQ(tw.FindInScene("Box0"), nullptr);
}

TEST(ContactCases, ContactOrderIsStableAcrossRuns) {
    auto run = [] {
        testing_support::TestWorld local;
        local.engine().AddModule<PhysicsModule>();
        GameObject* g = local.Create("Ground");
        g->transform().SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({50, 1, 50});
        auto* log = g->AddComponent<ContactLog>();
        for (int i = 0; i < 6; ++i) {
            GameObject* b = local.Create("B" + std::to_string(i));
            b->transform().SetPosition({(i % 3) * 1.5f, 0.6f + i * 0.1f, (i / 3) * 1.5f});
            b->AddComponent<Rigidbody>();
            b->AddComponent<BoxCollider>();
        }
        local.Step(30, 0.02f);
        std::vector<std::string> order;
        for (auto& e : log->entries)
            if (e.kind == "CollisionEnter") order.push_back(e.other);
        return order;
    };
    std::vector<std::string> first = run();
    EXPECT_EQ(first.size(), 6u);
    EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A touching pair that changes between trigger and collision ends its old kind and enters the
// new one; it never goes on with stays of a kind that was never entered.
TEST_F(ContactTest, SwitchingTriggerWhileTouchingEndsTheOldKindAndEntersTheNew) {
    auto* col = Ground()->GetComponent<BoxCollider>();
    Rigidbody* box = BodyBox("Box", {0, 0.5f, 0});
    auto* log = box->gameObject().AddComponent<ContactLog>();
    Steps(3);
    ASSERT_EQ(log->Count("CollisionEnter"), 1);
    // The ground turns trigger for three steps: the box sinks a little, still inside it.

    struct Step {
        bool trigger;
        const char* exit;
        const char* enter;
        const char* stay;
    };
    const Step steps[] = {
        {true, "CollisionExit", "TriggerEnter", "TriggerStay"},
        {false, "TriggerExit", "CollisionEnter", "CollisionStay"},
    };
    for (const Step& s : steps) {
        log->entries.clear();
        col->SetTrigger(s.trigger);
        Steps(3);
        ASSERT_FALSE(log->entries.empty()) << s.enter;
        EXPECT_EQ(log->entries[0].kind, s.exit);
        ASSERT_GE(log->entries.size(), 2u);
        EXPECT_EQ(log->entries[1].kind, s.enter);
        EXPECT_EQ(log->Count(s.exit), 1);
        EXPECT_EQ(log->Count(s.enter), 1);
        EXPECT_GE(log->Count(s.stay), 1) << "stays of the new kind follow its enter";
        for (size_t i = 2; i < log->entries.size(); ++i) EXPECT_EQ(log->entries[i].kind, s.stay);
    }
}

// A resting pair keeps its manifold step after step, and what the contact pass found for it is
// kept with it: changes to either side made while it rests must still show.
// A row of sleeping crates, lifted and dropped one at a time, then one pushed into its
// neighbour: the crate that moves loses and regains the ground once per lift, the neighbour it
// wakes hears it arrive, and the crates left asleep hear nothing, however the world's contacts
// come and go around theirs.
TEST_F(ContactTest, SleepingCratesHearOnlyWhatReachesThem) {
    Ground();
    std::vector<Rigidbody*> crates;
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 6; ++i) {
        crates.push_back(BodyBox("Crate" + std::to_string(i), {static_cast<float>(i) * 2 - 5, 0.5f, 0}));
        logs.push_back(crates.back()->gameObject().AddComponent<ContactLog>());
    }
    Steps(200);
    for (Rigidbody* c : crates) ASSERT_TRUE(c->IsSleeping());
    auto heard = [&](size_t i, const std::string& kind) { return logs[i]->Count(kind); };
    // Lifted far (the ground's pair goes and comes back) or a little (the pair stays).
    const std::pair<size_t, float> lifts[] = {{0, 3.0f}, {5, 0.3f}, {2, 3.0f}, {2, 0.3f}, {4, 0.3f}};
    for (const auto& [lifted, height] : lifts) {
        for (ContactLog* l : logs) l->entries.clear();
        crates[lifted]->transform().SetPosition(crates[lifted]->transform().Position() + Vector3{0, height, 0});
        Steps(200);
        for (size_t i = 0; i < crates.size(); ++i) {
            SCOPED_TRACE("lifted " + std::to_string(lifted) + " by " + std::to_string(height) + ", crate " +
                         std::to_string(i));
            EXPECT_TRUE(crates[i]->IsSleeping());
            EXPECT_EQ(heard(i, "CollisionExit"), i == lifted ? 1 : 0);
            EXPECT_EQ(heard(i, "CollisionEnter"), i == lifted ? 1 : 0);
        }
    }
    for (ContactLog* l : logs) l->entries.clear();
    crates[3]->SetVelocity({6, 0, 0});
    Steps(200);
    EXPECT_TRUE(std::any_of(logs[4]->entries.begin(), logs[4]->entries.end(), [](const ContactLog::Entry& e) {
        return e.kind == "CollisionEnter" && e.other == "Crate3";
    }));
    for (size_t i : {0u, 1u, 2u, 5u}) EXPECT_TRUE(logs[i]->entries.empty()) << "crate " << i;
}

// A trigger riding a body sweeps over a crate asleep on the ground: the crate never wakes, yet
// both sides hear the trigger come and go.
TEST_F(ContactTest, ATriggerRidingABodyPassesOverASleepingCrate) {
    Ground();
    Rigidbody* crate = BodyBox("Crate", {0, 0.5f, 0});
    auto* crateLog = crate->gameObject().AddComponent<ContactLog>();
    GameObject* carrier = tw.Create("Carrier");
    carrier->transform().SetPosition({-4, 1.5f, 0});  // the body itself passes clear of the crate
    auto* body = carrier->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    GameObject* zone = tw.Create("Zone", carrier);
    auto* sphere = zone->AddComponent<SphereCollider>();
    sphere->SetTrigger(true);
    sphere->SetRadius(0.7f);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Steps(200);
    ASSERT_TRUE(crate->IsSleeping());
    crateLog->entries.clear();
    for (int i = 0; i < 80; ++i) {
        carrier->transform().SetPosition({-4 + 0.1f * static_cast<float>(i), 1.5f, 0});
        Steps(1);
    }
    EXPECT_TRUE(crate->IsSleeping());
    EXPECT_EQ(crateLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(crateLog->Count("TriggerExit"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
}

// A muted listener hears nothing while a listener beside it hears everything. Unmuted, it joins
// what goes on: the stays of a contact someone else heard begin, or the beginning of one nobody
// heard; muted again, it hears no end.
TEST_F(ContactTest, AMutedListenerHearsNothingUntilUnmuted) {
    Ground();
    Rigidbody* box = BodyBox("Box", {0, 0.6f, 0});
    auto* muted = box->gameObject().AddComponent<ContactLog>();
    auto* beside = box->gameObject().AddComponent<ContactLog>();
    muted->MuteContacts(true);
    Steps(30);
    EXPECT_TRUE(muted->entries.empty());
    EXPECT_EQ(beside->Count("CollisionEnter"), 1);
    muted->MuteContacts(false);
    Steps(2);
    EXPECT_EQ(muted->Count("CollisionEnter"), 0);
    EXPECT_EQ(muted->Count("CollisionStay"), 2);
    // Nobody hears it for a step, then it is heard again from its beginning.
    muted->MuteContacts(true);
    beside->MuteContacts(true);
    Steps(1);
    muted->entries.clear();
    beside->entries.clear();
    muted->MuteContacts(false);
    Steps(1);
    EXPECT_EQ(muted->Count("CollisionEnter"), 1);
    muted->MuteContacts(true);
    box->SetPosition({0, 10, 0});
    box->SetUseGravity(false);
    box->SetVelocity({0, 0, 0});
    Steps(3);
    EXPECT_EQ(muted->Count("CollisionExit"), 0);
    EXPECT_TRUE(beside->entries.empty());
}

TEST_F(ContactTest, ChangesToARestingPairShowInItsEvents) {
    Ground();
    Rigidbody* crate = BodyBox("Crate", {0, 0.5f, 0});
    Steps(200);
    ASSERT_TRUE(crate->IsSleeping());
    // Heard once someone listens.
    auto* log = crate->gameObject().AddComponent<ContactLog>();
    Steps(2);
    EXPECT_EQ(log->Count("CollisionEnter"), 1);
    // Its collider turned trigger: the collision ends and a trigger contact begins at once.
    log->entries.clear();
    crate->gameObject().GetComponent<BoxCollider>()->SetTrigger(true);
    Steps(1);
    EXPECT_EQ(log->Count("CollisionExit"), 1);
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Listeners that handle only some contact kinds.
class EnterOnly : public Component {
    ENG_COMPONENT(EnterOnly, Component)
public:
    int enters = 0, exits = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
    void OnCollisionExit(const Collision&) override { ++exits; }
};
class StayOnly : public Component {
    ENG_COMPONENT(StayOnly, Component)
public:
    int stays = 0;
    void OnCollisionStay(const Collision&) override { ++stays; }
};
class TriggerStayOnly : public Component {
    ENG_COMPONENT(TriggerStayOnly, Component)
public:
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};
// Inherits its handler: still a listener.
class DerivedStay : public StayOnly {
    ENG_COMPONENT(DerivedStay, StayOnly)
};

TEST_F(ContactTest, EachListenerGetsTheKindsItHandles) {
    Ground();
    Rigidbody* box = BodyBox("Box", {0, 0.6f, 0});
    GameObject& o = box->gameObject();
    auto* enter = o.AddComponent<EnterOnly>();
    auto* stay = o.AddComponent<StayOnly>();
    auto* derived = o.AddComponent<DerivedStay>();
    GameObject* zone = Trigger("Zone", {0, 0.6f, 0}, 2.0f);
    auto* zoneStay = zone->AddComponent<TriggerStayOnly>();
    Steps(30);
    EXPECT_EQ(enter->enters, 1);
    EXPECT_EQ(enter->exits, 0);
    EXPECT_GE(stay->stays, 20);
    EXPECT_EQ(derived->stays, stay->stays);
    EXPECT_GE(zoneStay->stays, 20) << "a trigger stay without enter or exit handlers";
    box->SetPosition({0, 20, 0});
    box->SetUseGravity(false);
    Steps(2);
    EXPECT_EQ(enter->exits, 1);
}

// Who listens is cached: listeners that come and go while a pair keeps touching must still be
// noticed, on the collider's own object and on its body's. Two bodies side by side, one each.
TEST_F(ContactTest, ListenersAddedAndRemovedWhileTouchingAreNoticed) {
    Ground();
    struct Side {
        const char* what;
        bool onBodyObject;
        GameObject* root = nullptr;
        GameObject* listener = nullptr;
        StayOnly* stay = nullptr;
        EnterOnly* enter = nullptr;
    };
    Side sides[] = {{"on the collider's object", false}, {"on the body's object", true}};
    float x = -3;
    for (Side& s : sides) {
        s.root = tw.Create("Root");
        s.root->transform().SetPosition({x, 0.6f, 0});
        s.root->AddComponent<Rigidbody>();
        GameObject* part = tw.Create("Part", s.root);
        part->AddComponent<BoxCollider>();
        s.listener = s.onBodyObject ? s.root : part;
        x += 6;
    }
    Steps(30);  // resting on the ground, nobody listening
    for (Side& s : sides) {
        s.stay = s.listener->AddComponent<StayOnly>();
        s.enter = s.listener->AddComponent<EnterOnly>();
    }
    Steps(5);
    for (Side& s : sides) {
        EXPECT_GE(s.stay->stays, 4) << s.what << ": a listener added while touching hears the stays";
        eng::Destroy(s.stay);
    }
    Steps(2);
    for (Side& s : sides) s.stay = s.listener->AddComponent<StayOnly>();
    Steps(3);
    for (Side& s : sides) {
        EXPECT_GE(s.stay->stays, 2) << s.what << ": a second listener after the first was removed";
        auto* rb = s.root->GetComponent<Rigidbody>();
        rb->SetPosition(rb->transform().Position() + Vector3{0, 20, 0});
        rb->SetUseGravity(false);
    }
    Steps(2);
    for (Side& s : sides) EXPECT_EQ(s.enter->exits, 1) << s.what << ": the pair was followed once someone listened";
}

}  // namespace
}  // namespace physics_test
