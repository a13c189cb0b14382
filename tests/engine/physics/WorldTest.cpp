// Whole-world behaviour: scene files with physics components, determinism, joints.
#include <LinearMath/btPoolAllocator.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// The ground box is 1 thick and centred at y -0.5, so its top face lies at y 0. The ramp, tilted
// 30 degrees about x, spans z from about 0.4 to 5.6 (3 plus or minus 3 cos 30), so bodies spawned
// at z 1 to 5 start above it.
const char* kPile = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Ramp", "position": [0, 1, 3], "rotation": [30, 0, 0],
   "components": [{"type": "BoxCollider", "size": [6, 0.2, 6]}]}
]})";

// A floor on layer 9, which layer 8 passes through.
void GhostFloor(testing_support::TestWorld& tw, float size) {
    // Only the pair 8 and 9 is ignored, so a body left on its default layer still lands on this
    // floor and can serve as the control.
    Physics::IgnoreLayerCollision(8, 9);
    GameObject* floor = tw.Create("Floor");
    floor->SetLayer(9);
    // Centre -0.5 plus half the thickness of 1 puts the top at y 0, so a ball of radius 0.5 rests
    // with its centre at 0.5.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({size, 1, size});
}

// Random boxes, balls and capsules dropped on a ramp; returns every body's pose bits.
std::vector<float> RunPile(uint64_t seed, int steps) {
    // The world takes the seed, so it has to exist before the first Random call below.
    testing_support::TestWorld tw(seed);
    tw.engine().AddModule<PhysicsModule>();
    tw.LoadSceneText(kPile);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 40; ++i) {
        GameObject* g = tw.Create("Body" + std::to_string(i));
        // Each body starts 0.6 higher than the last, from 3 up to 26.4 for body 39, so they arrive
        // one after another. Both runs of a seed must draw from Random in the same order, so an
        // extra draw here shifts every later pose.
        g->transform().SetPosition({Random::Range(-2.0f, 2.0f), 3.0f + i * 0.6f, Random::Range(1.0f, 5.0f)});
        g->transform().SetRotation(Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0));
        bodies.push_back(g->AddComponent<Rigidbody>());
        // Shapes rotate by index rather than by a random draw: 14 boxes, 13 balls and 13 capsules.
        switch (i % 3) {
            case 0: g->AddComponent<BoxCollider>()->SetSize({0.5f, 0.3f, 0.8f}); break;
            case 1: g->AddComponent<SphereCollider>()->SetRadius(0.3f); break;
            default: g->AddComponent<CapsuleCollider>()->SetHeight(1.0f); break;
        }
    }
    tw.Step(steps, 0.02f);
    std::vector<float> out;
    // Seven floats per body, 280 in all, in creation order, so the same index means the same body
    // in two runs.
    for (Rigidbody* b : bodies) {
        Vector3 p = b->transform().Position();
        Quaternion r = b->transform().Rotation();
        out.insert(out.end(), {p.x, p.y, p.z, r.x, r.y, r.z, r.w});
    }
    return out;
}

// Both runs with seed 7 build a fresh world in one process, so state left behind by the first
// would also show as a difference in the second.
TEST(PhysicsWorldCases, SameSeedGivesBitIdenticalTransformsAfterAThousandSteps) {
    std::vector<float> a = RunPile(7, 1000);
    std::vector<float> b = RunPile(7, 1000);
    // The memcmp below reads a.size() floats from both buffers, so unequal sizes have to stop the
    // test here.
    ASSERT_EQ(a.size(), b.size());
    // Bits are compared, not values: there is no tolerance, and even 0.0 against -0.0 would fail.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    std::vector<float> c = RunPile(8, 1000);
    EXPECT_NE(std::memcmp(a.data(), c.data(), a.size() * sizeof(float)), 0) << "the seed matters";
}

// Values given in scene text have to reach the components, and the loaded bodies have to simulate:
// the crate starts at y 3 with its underside 2.5 above the ground.
TEST(PhysicsWorldCases, SceneFilesSetUpBodiesCollidersAndMaterials) {
    testing_support::TestWorld tw;
    tw.engine().AddModule<PhysicsModule>();
    tw.LoadSceneText(R"({"objects": [
      {"id": "g", "name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"id": "c", "name": "Crate", "position": [0, 3, 0], "layer": 8, "components": [
        {"type": "Rigidbody", "mass": 4, "angularDrag": 0.5, "interpolation": "Interpolate"},
        {"type": "BoxCollider", "size": [1, 1, 1]}]},
      {"id": "z", "name": "Zone", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 2}]},
      {"id": "h", "name": "Door", "position": [5, 1, 0], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"},
        {"type": "HingeJoint", "axis": [0, 1, 0], "useLimits": true, "min": -45, "max": 45}]}
    ]})");
    tw.Step(120);
    GameObject* crate = tw.FindInScene("Crate");
    auto* rb = crate->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->Mass(), 4.0f);
    EXPECT_EQ(rb->Interpolation(), RigidbodyInterpolation::Interpolate);
    // The ground's top is at y 0 and the crate is 1 high, so its centre settles at 0.5.
    EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.03f) << "it fell and rests on the ground";
    EXPECT_TRUE(tw.FindInScene("Zone")->GetComponent<Collider>()->IsTrigger());
    // The door names no connected body, and its hinge must be built all the same.
    EXPECT_TRUE(tw.FindInScene("Door")->GetComponent<HingeJoint>()->Built());

    // The misspelt key "mas" must make loading throw; if it were skipped, the body would quietly
    // keep its default mass.
    EXPECT_THROW(tw.LoadSceneText(R"({"objects": [{"name": "X", "components": [{"type": "Rigidbody", "mas": 1}]}]})"),
                 SceneError);
}

TEST(PhysicsWorldCases, SettingsFileLayersAndMatrix) {
    testing_support::TestWorld tw;
    tw.engine().AddModule<PhysicsModule>();
    std::string path = tw.DataDir() + "/physics.json";
    ASSERT_TRUE(Paths::WriteFileAtomic(path, R"({"layers": {"8": "Player", "9": "Ragdoll"},
        "ignoreCollisions": [["Player", "Ragdoll"], [9, 9]], "gravity": [0, -20, 0]})"));
    // The file names layers 8 and 9 and then uses both forms in the ignore list: a pair of names
    // and a pair of numbers.
    ASSERT_TRUE(PhysicsModule::LoadSettings(path));
    EXPECT_EQ(LayerMask::NameToLayer("Ragdoll"), 9);
    EXPECT_EQ(LayerMask::GetMask({"Player", "Ragdoll"}), (1 << 8) | (1 << 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 9));
    // Only listed pairs change: 8 with 9 and 9 with 9 are ignored, while 8 with itself still
    // collides.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_EQ(Physics::Gravity().y, -20.0f);

    // "Nobody" is not a layer name, so the load must fail and log the reason. The pair ignored by
    // the first file has to survive the failed load.
    ASSERT_TRUE(Paths::WriteFileAtomic(path, R"({"ignoreCollisions": [["Nobody", 1]]})"));
    EXPECT_FALSE(PhysicsModule::LoadSettings(path));
    EXPECT_TRUE(Log::Contains("unknown layer name"));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9)) << "a bad file changes nothing";
    // A missing file is reported through the return value, not by an exception.
    EXPECT_FALSE(PhysicsModule::LoadSettings(tw.DataDir() + "/missing.json"));
}

// Two balls fall side by side from y 1 onto the same floor. Solid, on its default layer, proves
// the floor is there and works, so Ghost ending below it can only come from the ignored layer
// pair.
TEST(PhysicsWorldCases, IgnoredLayersPassThroughEachOther) {
    testing_support::TestWorld tw;
    tw.engine().AddModule<PhysicsModule>();
    GhostFloor(tw, 10);
    GameObject* ghost = tw.Create("Ghost");
    ghost->SetLayer(8);
    ghost->transform().SetPosition({0, 1, 0});
    ghost->AddComponent<Rigidbody>();
    ghost->AddComponent<SphereCollider>();
    GameObject* solid = tw.Create("Solid");
    solid->transform().SetPosition({3, 1, 0});
    solid->AddComponent<Rigidbody>();
    solid->AddComponent<SphereCollider>();
    // 60 steps of 0.02 s give 1.2 s, enough for one ball to settle and the other to drop well past
    // the floor.
    tw.Step(60, 0.02f);
    EXPECT_LT(ghost->transform().Position().y, -2.0f);
    EXPECT_NEAR(solid->transform().Position().y, 0.5f, 0.05f);
}

// The limb hangs from a kinematic anchor and is driven twice: first to 40 degrees, inside the
// swing limit of 60, then towards 120, which the limit has to stop.
TEST(PhysicsWorldCases, DrivenConeTwistJointReachesItsTargetAndRespectsLimits) {
    testing_support::TestWorld tw;
    tw.engine().AddModule<PhysicsModule>();
    GameObject* anchor = tw.Create("Anchor");
    anchor->transform().SetPosition({0, 5, 0});
    auto* base = anchor->AddComponent<Rigidbody>();
    base->SetKinematic(true);
    anchor->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    GameObject* limb = tw.Create("Limb");
    limb->transform().SetPosition({0, 4.5f, 0});
    limb->AddComponent<Rigidbody>()->SetMass(2);
    auto* cap = limb->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.1f);
    cap->SetHeight(0.8f);
    auto* joint = limb->AddComponent<ConeTwistJoint>();
    joint->SetConnectedBody(base);
    // Half a metre up from the limb's centre at y 4.5 is y 5, the centre of the anchor box, so the
    // joint starts with no error to correct.
    joint->SetAnchor({0, 0.5f, 0});
    // The first axis points down the limb, so turning about z, as both targets do, swings the limb
    // and does not twist it.
    joint->SetAxes({0, -1, 0}, {1, 0, 0});
    joint->SetLimits(-10, 10, 60, 60);
    Quaternion target = Euler(0, 0, 40);
    joint->SetTargetRotation(target);
    joint->SetDrive(400, 20, 1000);
    tw.Step(150, 0.02f);
    EXPECT_TRUE(joint->Built());
    EXPECT_LT(Angle(joint->CurrentRelativeRotation(), target), 5.0f) << "the drive holds the pose against gravity";
    // The pivot stays put.
    Vector3 pivot = limb->transform().TransformPoint({0, 0.5f, 0});
    // The anchor never moves, so the limb's attachment point must still be at y 5; a larger gap
    // would mean the drive pulled the joint apart.
    EXPECT_LT(Distance(pivot, {0, 5, 0}), 0.02f);

    // A target past the limit stops at the limit.
    joint->SetTargetRotation(Euler(0, 0, 120));
    // The drive is made much stronger than before so that it really presses on the limit; a weak
    // one could stop short of 60 and leave the limit untested.
    joint->SetDrive(2000, 50, 1e6f);
    tw.Step(150, 0.02f);
    // The two bounds bracket the 60 degree limit. Above 64 the limit gave way, and below 50 the
    // drive never carried the limb there.
    EXPECT_LT(Angle(joint->CurrentRelativeRotation(), QuatIdentity()), 64.0f);
    EXPECT_GT(Angle(joint->CurrentRelativeRotation(), QuatIdentity()), 50.0f);
}

// Neither joint is given a connected body, so both hold their body to the world itself.
TEST(PhysicsWorldCases, FixedAndHingeJointsHoldTheirBodies) {
    testing_support::TestWorld tw;
    tw.engine().AddModule<PhysicsModule>();
    // Fixed to the world: hangs in place.
    GameObject* held = tw.Create("Held");
    held->transform().SetPosition({0, 3, 0});
    held->AddComponent<Rigidbody>();
    held->AddComponent<BoxCollider>();
    held->AddComponent<FixedJoint>();
    // A door on a vertical hinge with a motor, limited to 45 degrees.
    GameObject* door = tw.Create("Door");
    door->transform().SetPosition({5, 1, 0});
    door->AddComponent<Rigidbody>()->SetUseGravity(false);
    door->AddComponent<BoxCollider>()->SetSize({1, 2, 0.1f});
    auto* hinge = door->AddComponent<HingeJoint>();
    // The door is 1 wide and centred at x 5, so this anchor puts the hinge line on its edge at x
    // 4.5, the point checked at the end.
    hinge->SetAnchor({-0.5f, 0, 0});
    hinge->SetAxis({0, 1, 0});
    // The world steps before the limits and motor are set, so those settings have to reach a hinge
    // that is already in use.
    tw.Step(2, 0.02f);
    hinge->SetLimits(true, -45, 45);
    hinge->SetMotor(true, 90, 100);
    tw.Step(100, 0.02f);
    EXPECT_LT(Distance(held->transform().Position(), {0, 3, 0}), 0.01f);
    // The motor drives the door into one of its limits and keeps pushing. The absolute value lets
    // either turning direction pass.
    EXPECT_NEAR(std::fabs(hinge->Angle()), 45.0f, 3.0f);
    // The hinge edge must stay where it began even with the motor pressing the door against its
    // limit.
    Vector3 pivot = door->transform().TransformPoint({-0.5f, 0, 0});
    EXPECT_LT(Distance(pivot, {4.5f, 1, 0}), 0.02f);
}

// Many separate chains, each its own island, of different lengths (so each island's share of the
// joints is a different run), enough of them that the solver batches islands, with joints
// between two kinematic bodies (in no island) among them: every chain keeps every joint.
TEST(PhysicsWorldCases, EveryIslandIsSolvedWithItsOwnJoints) {
    testing_support::TestWorld tw;
    tw.engine().AddModule<PhysicsModule>();
    // Returns the body so that links can connect to it.
    auto kinematicBox = [&](const std::string& name, const Vector3& pos) {
        GameObject* g = tw.Create(name);
        g->transform().SetPosition(pos);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetKinematic(true);
        g->AddComponent<BoxCollider>();
        return rb;
    };
    struct Link {
        Rigidbody* body;
        Vector3 start;
    };
    std::vector<Link> links;
    // Chains stand 3 apart in x with boxes 1 wide, so neighbours never touch and cannot merge into
    // one island through contacts.
    for (int c = 0; c < 80; ++c) {
        const float x = static_cast<float>(c) * 3;
        Rigidbody* above = kinematicBox("Anchor" + std::to_string(c), {x, 8, 0});
        // Every eighth chain gets a pair, ten in all, which scatters joints that belong to no
        // island among those that do.
        if (c % 8 == 0) {  // a kinematic pair joined to each other
            Rigidbody* other = kinematicBox("Pair" + std::to_string(c), {x, 10, 0});
            other->gameObject().AddComponent<FixedJoint>()->SetConnectedBody(above);
        }
        // Lengths cycle through 1, 2, 3 and 4 links, giving 20 chains of each and 200 links in
        // total.
        for (int k = 0; k < 1 + c % 4; ++k) {
            GameObject* g = tw.Create("Link" + std::to_string(c) + "_" + std::to_string(k));
            // Links sit 1.2 apart, at y 6.8, 5.6, 4.4 and 3.2, with the anchor at 8. Boxes 1 high
            // leave a gap of 0.2, so only the joints can hold a link up.
            g->transform().SetPosition({x, 6.8f - 1.2f * static_cast<float>(k), 0});
            auto* rb = g->AddComponent<Rigidbody>();
            g->AddComponent<BoxCollider>();
            g->AddComponent<FixedJoint>()->SetConnectedBody(above);
            // The start position is noted before any step, so sag during the first settling counts
            // as a failure too.
            links.push_back({rb, g->transform().Position()});
            // The next link hangs from this one, so moving this line above the joint's creation
            // would connect a link to itself.
            above = rb;
        }
    }
    tw.Step(100, 0.02f);
    // Some chains knocked (their islands wake while the rest may sleep), then left to settle.
    for (size_t i = 0; i < links.size(); i += 7) links[i].body->SetVelocity({2, 0, 0});
    tw.Step(100, 0.02f);
    int held = 0;
    // Counting the links still within 5 cm, rather than asserting on each, makes a failure show
    // how many of the 200 slipped.
    for (const Link& l : links) held += Distance(l.body->transform().Position(), l.start) < 0.05f;
    EXPECT_EQ(held, static_cast<int>(links.size()));
}

// Layers and scales are checked for change only when one changed somewhere: a change after a
// long quiet spell still takes effect.
TEST(PhysicsWorldCases, ALayerOrScaleChangedAfterQuietStepsTakesEffect) {
    testing_support::TestWorld tw;
    tw.engine().AddModule<PhysicsModule>();
    GhostFloor(tw, 20);
    auto ball = [&](const std::string& name, const Vector3& pos) {
        GameObject* g = tw.Create(name);
        g->transform().SetPosition(pos);
        g->AddComponent<Rigidbody>();
        g->AddComponent<SphereCollider>();
        return g;
    };
    // A ball of radius 0.5 at y 0.5 already rests on the floor, so the steps before its layer
    // changes are quiet ones.
    GameObject* sinker = ball("Sinker", {0, 0.5f, 0});
    // A ball resting off centre on a metre-wide plate held by a scaled parent.
    GameObject* holder = tw.Create("Holder");
    holder->transform().SetPosition({5, 1, 0});
    GameObject* plate = tw.Create("Plate", holder);
    plate->AddComponent<BoxCollider>()->SetSize({1, 0.1f, 1});
    // The plate's top is at 1.05, so the ball's centre rests at 1.55. At x 5.4 it is 0.4 from the
    // plate's centre, just inside the half width of 0.5.
    GameObject* rider = ball("Rider", {5.4f, 1.55f, 0});
    tw.Step(80, 0.02f);
    ASSERT_NEAR(sinker->transform().Position().y, 0.5f, 0.05f);
    ASSERT_NEAR(rider->transform().Position().y, 1.55f, 0.05f);
    // The layer changes while the ball is at rest in contact with the floor, so the contact it
    // already has must be dropped as well.
    sinker->SetLayer(8);
    tw.Step(60, 0.02f);
    EXPECT_LT(sinker->transform().Position().y, -1.0f) << "the new layer passes through the floor";
    tw.Step(30, 0.02f);
    // The rider must be asleep here, or the fall below would not show that a scale change wakes
    // it.
    ASSERT_TRUE(rider->GetComponent<Rigidbody>()->IsSleeping());
    // Only the parent is scaled. The plate's half width drops from 0.5 to 0.05, so its edge moves
    // to x 5.05, and the ball at 5.4 loses its support and falls to the floor.
    holder->transform().SetLocalScale({0.1f, 1, 0.1f});  // the plate shrinks out from under the ball
    tw.Step(60, 0.02f);
    EXPECT_NEAR(rider->transform().Position().y, 0.5f, 0.05f) << "the shrunk plate no longer holds it";
}

// What held up a sleeping body leaves the world (destroyed, turned off, or its shape rebuilt):
// the body wakes and falls rather than hang asleep in the air.
TEST(PhysicsWorldCases, SleepingBodiesFallWhenWhatHeldThemUpGoes) {
    // Each case names a way to remove the support and says whether the support is static or a
    // body, since the two are held up differently.
    struct Case {
        const char* what;
        bool supportIsBody;
        std::function<void(testing_support::TestWorld&, GameObject*)> remove;
    } cases[] = {
        {"static destroyed", false, [](testing_support::TestWorld& tw, GameObject* g) { tw.world().DestroyImmediate(g); }},
        {"static turned off", false, [](testing_support::TestWorld&, GameObject* g) { g->SetActive(false); }},
        {"body destroyed", true, [](testing_support::TestWorld& tw, GameObject* g) { tw.world().DestroyImmediate(g); }},
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps one removal from affecting the next.
        testing_support::TestWorld tw;
        tw.engine().AddModule<PhysicsModule>();
        GameObject* floor = tw.Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        GameObject* support = tw.Create("Support");
        // A static support needs nothing beneath it: it floats from y 1 to 2, so the top box rests
        // on it at 2.5.
        support->transform().SetPosition({0, 1.5f, 0});
        support->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        if (c.supportIsBody) {
            // A support with a body would fall from there, so it starts on the floor instead and
            // the top box rests at 1.5.
            support->transform().SetPosition({0, 0.5f, 0});
            support->AddComponent<Rigidbody>()->SetMass(20);
        }
        GameObject* top = tw.Create("Top");
        top->transform().SetPosition({0, c.supportIsBody ? 1.5f : 2.5f, 0});
        auto* rb = top->AddComponent<Rigidbody>();
        top->AddComponent<BoxCollider>();
        tw.Step(150, 0.02f);
        // Without this check the test could pass with a box that was never asleep and simply kept
        // falling.
        ASSERT_TRUE(rb->IsSleeping()) << c.what;
        c.remove(tw, support);
        tw.Step(80, 0.02f);
        // In every case the top box must end on the floor, whose top is at y 0, with its centre at
        // half its height.
        EXPECT_NEAR(top->transform().Position().y, 0.5f, 0.05f) << c.what;
    }
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Each rejected entry breaks one rule: zero, negative, fractional, text, too large, an unknown
// pool name, or a list where a map is expected.
TEST(PhysicsWorldCases, PoolSettingsAreCheckedAndSizeTheWorld) {
    struct Case {
        const char* pools;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {R"({"contactManifolds": 9000, "solverContacts": 100})", ""},
        {R"({"overlappingPairs": 0})", "'overlappingPairs' must be a whole number"},
        {R"({"contactManifolds": 0})", "'contactManifolds' must be a whole number"},
        {R"({"collisionAlgorithms": -5})", "'collisionAlgorithms' must be a whole number"},
        {R"({"solverBodies": 1.5})", "'solverBodies' must be a whole number"},
        {R"({"solverJointRows": "many"})", "'solverJointRows' must be a whole number"},
        {R"({"contactManifolds": 99999999999})", "'contactManifolds' must be a whole number"},
        {R"({"manifolds": 10})", "unknown pool 'manifolds'"},
        {R"([1, 2])", "'pools' must map pool names to sizes"},
    };
    for (const Case& c : cases) {
        testing_support::TestWorld tw;
        tw.engine().AddModule<PhysicsModule>();
        // A copy, not a reference, so that it still holds the old sizes after LoadSettings has
        // run.
        const PhysicsSettings::Pools before = PhysicsSettings::Get().pools;
        const std::string path = tw.DataDir() + "/physics.json";
        ASSERT_TRUE(Paths::WriteFileAtomic(path, std::string(R"({"pools": )") + c.pools + "}"));
        const bool ok = PhysicsModule::LoadSettings(path);
        // An empty message starts with the terminating zero, which marks the entry as one that
        // must load.
        if (!*c.error) {
            EXPECT_TRUE(ok) << c.pools;
            EXPECT_EQ(PhysicsSettings::Get().pools.contactManifolds, 9000);
            EXPECT_EQ(PhysicsSettings::Get().pools.solverContacts, 100);
            // A pool the file does not mention keeps the size it had.
            EXPECT_EQ(PhysicsSettings::Get().pools.collisionAlgorithms, before.collisionAlgorithms);
            continue;
        }
        EXPECT_FALSE(ok) << c.pools;
        EXPECT_TRUE(Log::Contains(c.error)) << c.pools;
        EXPECT_EQ(PhysicsSettings::Get().pools.contactManifolds, before.contactManifolds) << "a bad file changes nothing";
    }
    // A world is made with the pools of the settings it starts with.
    testing_support::TestWorld tw;
    tw.engine().AddModule<PhysicsModule>();
    // These casts are unchecked: they hold only while PhysicsWorld builds its world with Bullet's
    // default dispatcher and configuration, or classes derived from them.
    auto* dispatcher = static_cast<btCollisionDispatcher*>(PhysicsWorld::Current()->bullet().getDispatcher());
    auto* config = static_cast<btDefaultCollisionConfiguration*>(dispatcher->getCollisionConfiguration());
    EXPECT_EQ(config->getPersistentManifoldPool()->getMaxCount(), PhysicsSettings::Get().pools.contactManifolds);
    EXPECT_EQ(config->getCollisionAlgorithmPool()->getMaxCount(), PhysicsSettings::Get().pools.collisionAlgorithms);
    // The pair table starts empty with room for its pool, and still finds real pairs: a box
    // dropped on the ground rests on it.
    const btBroadphasePairArray& pairs = PhysicsWorld::Current()->bullet().getPairCache()->getOverlappingPairArray();
    EXPECT_EQ(pairs.size(), 0);
    // pairs refers to the live table, so the capacity is noted now and compared after the
    // simulation; an equal value at the end means the table did not grow.
    const int room = pairs.capacity();
    EXPECT_GE(room, PhysicsSettings::Get().pools.overlappingPairs);
    GameObject* ground = tw.Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    GameObject* box = tw.Create("Box");
    box->transform().SetPosition({0, 1, 0});
    box->AddComponent<Rigidbody>();
    box->AddComponent<BoxCollider>();
    tw.Step(100, 0.02f);
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.05f);
    // Ground and box are the only two colliders, so exactly one pair can exist.
    EXPECT_EQ(pairs.size(), 1);
    EXPECT_EQ(pairs.capacity(), room);
}

// A limb held against the ground by a drive that cannot lift it comes to rest and sleeps with
// its drive still on; a new target wakes it.
TEST(PhysicsWorldCases, BodiesAtRestUnderAnUnchangedDriveSleep) {
    testing_support::TestWorld tw;
    tw.engine().AddModule<PhysicsModule>();
    GameObject* ground = tw.Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    GameObject* base = tw.Create("Base");
    // All boxes are 0.2 high and centred at y 0.1, so base and limb both start lying on the
    // ground.
    base->transform().SetPosition({0, 0.1f, 0});
    auto* baseBody = base->AddComponent<Rigidbody>();
    baseBody->SetMass(5);
    base->AddComponent<BoxCollider>()->SetSize({0.8f, 0.2f, 0.6f});
    GameObject* limb = tw.Create("Limb");
    limb->transform().SetPosition({0.9f, 0.1f, 0});
    auto* limbBody = limb->AddComponent<Rigidbody>();
    limbBody->SetMass(2);
    limb->AddComponent<BoxCollider>()->SetSize({0.8f, 0.2f, 0.2f});
    auto* joint = limb->AddComponent<ConeTwistJoint>();
    joint->SetConnectedBody(baseBody);
    // The base ends at x 0.4 and the limb begins at 0.5. This anchor lands at 0.9 - 0.45 = 0.45,
    // midway in the gap, so the two boxes do not touch.
    joint->SetAnchor({-0.45f, 0, 0});
    joint->SetLimits(-10, 10, 60, 60);
    // On the first pass the bodies are new and awake anyway. The wake check gains its force on the
    // second, when both have just been found asleep and only the target changes.
    for (float sign : {1.0f, -1.0f}) {
        joint->SetTargetRotation(Euler(0, 0, 40 * sign));
        joint->SetDrive(5, 1, 1000);  // about half the torque that would lift the limb
        tw.Step(1, 0.02f);
        EXPECT_FALSE(limbBody->IsSleeping()) << "a new target wakes the bodies";
        // The drive is left untouched for these 4 s; if an unchanged drive kept waking its bodies,
        // they would never fall asleep.
        tw.Step(200, 0.02f);
        EXPECT_TRUE(limbBody->IsSleeping()) << sign;
        EXPECT_TRUE(baseBody->IsSleeping()) << sign;
    }
}

}  // namespace
}  // namespace physics_test
