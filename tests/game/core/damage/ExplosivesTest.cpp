// Explosives over time: the countdown and the freeze, one blast per spawn, the despawn tied to
// the spawn that exploded, sticky charges that outlive their carrier, mines armed only once
// placed, and the beam's damage over time.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolModule.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderModule.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/damage/DamageLaser.h"
#include "game/core/damage/DetachChildrenOnDestroy.h"
#include "game/core/damage/Explosible.h"
#include "game/core/damage/Health.h"
#include "game/core/damage/MineTrigger.h"
#include "game/core/damage/Placeable.h"
#include "tests/support/TestWorld.h"

using eng::Vector3;

namespace {

// Both registrars are added during static initialisation, because the tests use physics bodies as
// well as the beam's LineRenderer.
bool physicsTypes = (testing_support::AddRegistrar(&eng::RegisterPhysicsComponents), true);
bool renderTypes = (testing_support::AddRegistrar(&eng::RegisterRenderComponents), true);

// Fixture for explosives that run over several frames. The freeze flag, the object pool and the
// log capture are static and outlive one test, so they are reset at both ends.
class Explosives : public ::testing::Test {
protected:
    Explosives() {
        GlobalFreezer::IsFreezed = false;
        eng::ObjectPool::Clear();
        tw.engine().AddModule<eng::PhysicsModule>();
        tw.engine().AddModule<eng::PoolModule>();
        eng::Log::Capture(true);
        // Starts each test with an empty log, so a search for a message cannot match one left by
        // an earlier test.
        eng::Log::ClearCaptured();
    }
    // The body of the destructor runs before the member tw is destroyed, so the pool is emptied
    // while the world that holds its items still exists.
    ~Explosives() override {
        GlobalFreezer::IsFreezed = false;
        eng::ObjectPool::Clear();
        eng::Log::Capture(false);
    }

    eng::GameObject* Target(Vector3 at, int hp = 1000) {
        eng::GameObject* o = tw.Create("Target");
        o->SetActive(false);
        o->transform().SetPosition(at);
        o->AddComponent<eng::SphereCollider>()->SetRadius(0.2f);
        o->AddComponent<Health>()->HP = hp;
        o->SetActive(true);
        return o;
    }
    // An explosive with no body of its own, so only the target reports damage.
    Explosible* Bomb(float delay, eng::GameObject* parent = nullptr) {
        // There is no Health here, so nothing but a direct call sets the bomb off. Its fields are
        // filled in after the component is added to an active object, before the test starts any
        // countdown.
        eng::GameObject* o = tw.Create("Bomb", parent);
        auto* e = o->AddComponent<Explosible>();
        e->_delay = delay;
        e->_radius = 5;
        e->_damage = 100;
        e->_impulse = 0;
        return e;
    }
    // Counts down from 1000, so it is right only for targets made with the default hp.
    static int Taken(eng::GameObject* t) { return 1000 - t->GetComponent<Health>()->HP; }

    testing_support::TestWorld tw;
};

// The countdown of 1 s gets 0.5 s before the freeze, nothing during the 3 s, then 0.4 s (0.9 in
// all) and 0.15 s (1.05), which ends it. At 1 m of a 5 m radius the target takes 100 × 0.9 = 90.
TEST_F(Explosives, TheCountdownPausesWhileTheWorldIsFrozenAndResumesWhereItStopped) {
    eng::GameObject* t = Target({1, 0, 0});
    Explosible* bomb = Bomb(1.0f);
    tw.Step();
    bomb->Activate();
    tw.StepSeconds(0.5f);
    GlobalFreezer::IsFreezed = true;
    tw.StepSeconds(3);
    EXPECT_FALSE(bomb->IsExploded()) << "frozen for 3 s";
    GlobalFreezer::IsFreezed = false;
    tw.StepSeconds(0.4f);
    EXPECT_FALSE(bomb->IsExploded());
    tw.StepSeconds(0.15f);
    EXPECT_TRUE(bomb->IsExploded());
    EXPECT_EQ(Taken(t), 90);
}

TEST_F(Explosives, RepeatedDetonationsMakeOneBlast) {
    eng::GameObject* t = Target({0, 0, 0});
    Explosible* bomb = Bomb(0.2f);
    tw.Step();
    bomb->Activate();
    bomb->Activate();  // a second countdown: only the first to end detonates
    // Blasts at once. The later AltActivate and the two countdowns, due at 0.2 s, then find the
    // bomb already exploded. The target sits at the centre, so a second blast would show as 200.
    bomb->ExplodeNow();
    bomb->AltActivate();
    tw.StepSeconds(0.5f);
    EXPECT_EQ(Taken(t), 100);
}

TEST_F(Explosives, ADelayOfZeroDetonatesInsideTheCall) {
    eng::GameObject* t = Target({0, 0, 0});
    Explosible* bomb = Bomb(0);
    tw.Step();
    bomb->ExplodeWithDelay();
    // No step comes between the call and this check, so a blast left for the next frame would fail
    // it.
    EXPECT_EQ(Taken(t), 100);
}

TEST_F(Explosives, TheDespawnAfterABlastBelongsToThatSpawnOnly) {
    eng::GameObject* original = tw.Create("BombTemplate");
    // The template stays inactive and serves only as the pool's key and pattern; the items taken
    // from it are what explode.
    original->SetActive(false);
    Explosible* proto = original->AddComponent<Explosible>();
    // A tiny blast without damage, as only the despawn timer matters here.
    proto->_radius = 0.1f;
    proto->_damage = 0;
    eng::GameObject* item = eng::ObjectPool::Take(original, {0, 50, 0}, eng::QuatIdentity());
    ASSERT_NE(item, nullptr);
    item->GetComponent<Explosible>()->ExplodeNow();
    // The blast's timer needs 1 s to despawn the item, so at 0.4 s it is still running when the
    // item goes back early.
    tw.StepSeconds(0.4f);
    eng::ObjectPool::Return(item);  // gone early (a zone clean-up), then fired again
    eng::GameObject* again = eng::ObjectPool::Take(original, {0, 50, 0}, eng::QuatIdentity());
    ASSERT_EQ(again, item) << "the pool hands out the same item";
    EXPECT_FALSE(again->GetComponent<Explosible>()->IsExploded()) << "ready again once taken";
    // Brings the time since the first blast to 1.2 s, past the moment the old timer would have
    // fired on the reused item.
    tw.StepSeconds(0.8f);
    EXPECT_TRUE(again->ActiveSelf()) << "the old blast's timer must not despawn the new spawn";
    again->GetComponent<Explosible>()->ExplodeNow();
    tw.StepSeconds(1.1f);
    EXPECT_FALSE(again->ActiveSelf()) << "its own blast despawns it a second later";
    // Exactly one free item: the blast returned it to the pool rather than destroying it, and did
    // not return it twice.
    EXPECT_EQ(eng::ObjectPool::FreeCount(original), 1);
}

// What a barrel from the pool must look like every time it is handed out: each object's
// activity, local pose, and each component's enabled flag, its health and its blast state.
std::string Snapshot(eng::GameObject& o, const std::string& indent = "") {
    std::string out = indent + o.Name() + (o.ActiveSelf() ? " on" : " off");
    const eng::Transform& t = o.transform();
    // Position is written only for an object with a parent. The scale is written for the root too.
    if (t.Parent()) out += fmt::format(" at {} {} {}", t.LocalPosition().x, t.LocalPosition().y, t.LocalPosition().z);
    out += fmt::format(" scale {} {} {}", t.LocalScale().x, t.LocalScale().y, t.LocalScale().z);
    for (const auto& c : o.Components()) {
        // Components are written in their stored order and a disabled one is marked, so one that
        // was added, lost or switched off by a blast changes the text.
        out += std::string(" ") + c->Type().name + (c->Enabled() ? "" : "(off)");
        if (auto* h = dynamic_cast<Health*>(c.get())) out += fmt::format("[{}]", h->HP);
        if (auto* e = dynamic_cast<Explosible*>(c.get())) out += e->IsExploded() ? "[exploded]" : "";
        if (auto* b = dynamic_cast<eng::Rigidbody*>(c.get())) out += b->IsKinematic() ? "[kinematic]" : "";
    }
    out += "\n";
    // Children follow in order, indented one level deeper, so a part that was detached or moved to
    // another parent shows up as a difference.
    for (eng::Transform* ch : t.Children()) out += Snapshot(ch->gameObject(), indent + "  ");
    return out;
}

TEST_F(Explosives, APooledBarrelComesBackWholeAfterEachBlast) {
    eng::GameObject* barrel = tw.world().LoadTemplate("templates/Barrel.json");
    ASSERT_TRUE(barrel);
    // One prepared item is enough, and it makes each round reuse the same barrel.
    eng::ObjectPool::Warm(barrel, 1);
    eng::GameObject* first = nullptr;
    std::string fresh;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        eng::GameObject* item = eng::ObjectPool::Take(barrel, {0, 50, 0}, eng::QuatIdentity());
        ASSERT_TRUE(item);
        if (round == 0) {
            first = item;
            // The first barrel handed out has not exploded yet, so its snapshot is the standard
            // for the later rounds.
            fresh = Snapshot(*item);
        } else {
            EXPECT_EQ(item, first) << "the pool hands out the same barrel";
            EXPECT_EQ(Snapshot(*item), fresh);
        }
        Health* health = item->GetComponent<Health>();
        // Damage equal to the HP brings it to exactly 0, which already kills. The blast is
        // expected inside this call, since no step follows before the check.
        health->ApplyDamage(health->HP);
        EXPECT_TRUE(item->GetComponent<Explosible>()->IsExploded());
        tw.StepSeconds(1.3f);
        EXPECT_FALSE(item->ActiveSelf()) << "back in the pool a second after its blast";
        EXPECT_EQ(eng::ObjectPool::FreeCount(barrel), 1);
    }
}

TEST_F(Explosives, AnExplosiveWhoseHealthDiesStartsItsCountdown) {
    eng::GameObject* t = Target({2, 0, 0});
    eng::GameObject* o = tw.Create("Barrel");
    o->SetActive(false);
    auto* h = o->AddComponent<Health>();
    h->HP = 10;
    // The radius and damage keep Explosible's own defaults, so changing those defaults would
    // change the 80 expected at 2 m below.
    auto* e = o->AddComponent<Explosible>();
    e->_health = h;
    e->_delay = 0.3f;
    e->_impulse = 0;
    o->SetActive(true);
    tw.Step();
    // Leaves 5 of 10 HP. A full second then passes, over three times the delay, to show that a
    // wound alone starts nothing.
    h->ApplyDamage(5);
    tw.StepSeconds(1);
    EXPECT_EQ(Taken(t), 0) << "alive: no countdown";
    h->ApplyDamage(5);
    // 0.2 s after the death the 0.3 s countdown is still running; the next 0.2 s carry it past its
    // end.
    tw.StepSeconds(0.2f);
    EXPECT_EQ(Taken(t), 0);
    tw.StepSeconds(0.2f);
    EXPECT_EQ(Taken(t), 80);
}

// A charge falling onto a crate sticks to it; when the crate is destroyed the charge falls free,
// survives the destruction and goes off on the next frame.
TEST_F(Explosives, AStickyChargeOutlivesItsCarrierAndThenExplodes) {
    // The charge starts above the crate and falls on it through a real contact. The crate has no
    // DetachChildrenOnDestroy in the scene, so the one found later was added when the charge
    // stuck.
    tw.LoadSceneText(R"({"objects":[
        {"name":"Floor","static":true,"position":[0,-0.5,0],"scale":[20,1,20],"components":[{"type":"BoxCollider"}]},
        {"name":"Crate","position":[0,0.5,0],"components":[{"type":"Rigidbody","mass":10},{"type":"BoxCollider"}]},
        {"id":"charge","name":"Charge","position":[0,1.6,0],"components":[
            {"type":"Rigidbody","mass":0.5},{"type":"SphereCollider","radius":0.1},
            {"type":"Explosible","_radius":3,"_damage":100,"_impulse":0},
            {"type":"Placeable","T":{"ref":"charge"},"_rb":{"ref":"charge","component":"Rigidbody"},
             "_placedScale":[1,1,1],"_explosible":{"ref":"charge","component":"Explosible"}}]}]})");
    eng::GameObject* t = Target({2, 0.5f, 0});
    eng::GameObject* crate = tw.FindInScene("Crate");
    eng::GameObject* charge = tw.FindInScene("Charge");
    auto* placeable = charge->GetComponent<Placeable>();
    int placed = 0;
    placeable->OnPlaced.Add(this, [&] { ++placed; });
    // Stops at the first frame in which the charge has stuck. The limit of 120 frames turns a
    // missed contact into a failure instead of an endless loop.
    for (int i = 0; i < 120 && !placeable->IsPlaced; ++i) tw.Step();
    ASSERT_TRUE(placeable->IsPlaced);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(eng::Log::Captured().back(), "Placed!");
    // Sticking makes the charge a child of the crate and its body kinematic, so it follows its
    // carrier instead of being simulated. As a child it would also be destroyed with the crate,
    // which is why it must be detached first.
    EXPECT_EQ(charge->transform().Parent(), &crate->transform());
    EXPECT_TRUE(charge->GetComponent<eng::Rigidbody>()->IsKinematic());
    ASSERT_NE(crate->GetComponent<DetachChildrenOnDestroy>(), nullptr);
    eng::Destroy(crate);
    EXPECT_TRUE(eng::IsAlive(charge)) << "taken out of the carrier before it is retired";
    EXPECT_EQ(charge->transform().Parent(), nullptr);
    EXPECT_EQ(Taken(t), 0) << "no blast inside the destruction";
    tw.Step(2);
    // Only some damage is asked for, because the exact distance depends on where the charge came
    // to rest.
    EXPECT_GT(Taken(t), 0);
}

TEST_F(Explosives, DetachRaisesWhileChildrenAreAttachedAndSkipsThoseAlreadyGone) {
    eng::GameObject* carrier = tw.Create("Carrier");
    eng::GameObject* kept = tw.Create("Kept", carrier);
    eng::GameObject* gone = tw.Create("Gone", carrier);
    auto* d = carrier->AddComponent<DetachChildrenOnDestroy>();
    // Both children are listed, but one is destroyed before the carrier, so its entry refers to an
    // object that is gone and has to be passed over.
    d->_detachChildren = {&kept->transform(), &gone->transform()};
    bool attachedDuringRaise = false;
    // Reads the parent during the raise: listeners of CustomOnDestroy run before the children are
    // let go, and can still find them under the carrier.
    d->CustomOnDestroy.Add(this, [&] { attachedDuringRaise = kept->transform().Parent() == &carrier->transform(); });
    eng::World::Get().DestroyImmediate(gone);
    eng::Destroy(carrier);
    tw.Step();
    EXPECT_TRUE(attachedDuringRaise);
    ASSERT_TRUE(eng::IsAlive(kept));
    EXPECT_EQ(kept->transform().Parent(), nullptr);
}

TEST_F(Explosives, AMineStaysInertUntilPlacedAndIgnoresTriggerVolumes) {
    // The mask 256 is 1 << 8, so it accepts layer 8, where Walker and Volume are, and not Prop's
    // layer. All three stand 30 m away, so physics brings no contact and the test calls
    // OnTriggerEnter itself.
    tw.LoadSceneText(R"({"objects":[
        {"id":"mine","name":"Mine","position":[0,5,0],"components":[
            {"type":"Rigidbody","mass":1},{"type":"SphereCollider","radius":0.1},
            {"type":"Explosible","_radius":3,"_damage":100,"_impulse":0,"_delay":0},
            {"type":"Placeable","T":{"ref":"mine"},"_rb":{"ref":"mine","component":"Rigidbody"},
             "_explosible":{"ref":"mine","component":"Explosible"}},
            {"type":"MineTrigger","_placeable":{"ref":"mine","component":"Placeable"},
             "_explosible":{"ref":"mine","component":"Explosible"},
             "_colliderTrigger":{"ref":"sensor","component":"SphereCollider"},"_layerMask":256}],
         "children":[{"id":"sensor","name":"Sensor","components":[{"type":"SphereCollider","radius":1,"isTrigger":true}]}]},
        {"id":"walker","name":"Walker","layer":8,"position":[30,0,0],"components":[{"type":"BoxCollider"}]},
        {"id":"volume","name":"Volume","layer":8,"position":[30,0,0],"components":[{"type":"BoxCollider","isTrigger":true}]},
        {"id":"prop","name":"Prop","position":[30,0,0],"components":[{"type":"BoxCollider"}]}]})");
    auto* mine = tw.FindInScene("Mine")->GetComponent<MineTrigger>();
    auto* placeable = tw.FindInScene("Mine")->GetComponent<Placeable>();
    auto* bomb = tw.FindInScene("Mine")->GetComponent<Explosible>();
    auto* sensor = tw.FindInScene("Sensor")->GetComponent<eng::SphereCollider>();
    tw.Step();
    EXPECT_FALSE(placeable->IsPlaced);
    EXPECT_FALSE(sensor->Enabled()) << "inert in flight";
    mine->OnTriggerEnter(*tw.FindInScene("Walker")->GetComponent<eng::Collider>());
    EXPECT_FALSE(bomb->IsExploded()) << "a mine that has not stuck cannot trigger";
    eng::Log::ClearCaptured();
    // Stick it by hand (what a contact does).
    placeable->IsPlaced = true;
    // This raise is what turns the sensor on, with no step in between.
    placeable->OnPlaced.Raise();
    EXPECT_TRUE(sensor->Enabled());
    // Volume leaves a log line and Prop does not, which shows the order of the checks: the layer
    // mask comes first, then the message, then the refusal of trigger colliders.
    mine->OnTriggerEnter(*tw.FindInScene("Prop")->GetComponent<eng::Collider>());
    mine->OnTriggerEnter(*tw.FindInScene("Volume")->GetComponent<eng::Collider>());
    EXPECT_FALSE(bomb->IsExploded()) << "a layer outside the mask and a trigger volume do nothing";
    EXPECT_TRUE(eng::Log::Contains("Mine try trigger by Volume"));
    EXPECT_FALSE(eng::Log::Contains("Mine try trigger by Prop"));
    mine->OnTriggerEnter(*tw.FindInScene("Walker")->GetComponent<eng::Collider>());
    EXPECT_TRUE(eng::Log::Contains("Mine try trigger by Walker"));
    // With a delay of 0 the mine explodes inside OnTriggerEnter, so no step is needed.
    EXPECT_TRUE(bomb->IsExploded());
}

// Adds a laser builder to the explosives fixture and takes its targets and its count of damage
// from there.
class Beam : public Explosives {
protected:
    DamageLaser* Laser(bool withLine) {
        eng::GameObject* o = tw.Create("Laser");
        o->SetActive(false);
        // Added before the laser and while the object is inactive, so the line is already there
        // when the laser wakes.
        if (withLine) o->AddComponent<eng::LineRenderer>();
        auto* l = o->AddComponent<DamageLaser>();
        l->MaxLength = 10;
        o->SetActive(true);
        return l;
    }
};

TEST_F(Beam, DamageOverTimeKeepsItsFractionAcrossFrames) {
    struct Case {
        float dt;
        int frames;
        int damage;
    };
    // 30 per second: a 1/20 s frame deals 1 (1.5), and at 60 fps half points add up to 30 a second.
    const Case cases[] = {{1.0f / 20, 1, 1}, {1.0f / 20, 2, 3}, {1.0f / 60, 1, 0}, {1.0f / 60, 60, 30}, {0.25f, 1, 7}};
    // Each frame adds 30 × dt, deals the whole points and keeps the rest. At 1/20 s the first
    // frame makes 1.5, dealing 1 and keeping 0.5; the second makes 2, so 3 in all. Dropping the
    // rest would give 2, and at 60 fps no damage ever.
    for (const Case& c : cases) {
        DamageLaser* l = Laser(true);
        tw.Step();  // started, beam on nothing yet
        // Placed only after the laser has started, so exactly c.frames frames of beam reach it. At
        // 5 m along z it is within the beam's length of 10.
        eng::GameObject* t = Target({0, 0, 5});
        tw.Step(c.frames, c.dt);
        EXPECT_EQ(Taken(t), c.damage) << c.frames << " frames of " << c.dt << " s";
        eng::World::Get().DestroyImmediate(t);
        // A laser left behind would go on burning the next case's target and add to its damage.
        eng::World::Get().DestroyImmediate(&l->gameObject());
    }
}

TEST_F(Beam, ABeamWithoutALineDoesNothingAndAHiddenBeamDealsNoDamage) {
    DamageLaser* bare = Laser(false);
    eng::GameObject* t = Target({0, 0, 5});
    // Thirty frames would be ample for a working beam, as the same count with a line does damage
    // below.
    tw.Step(30);
    EXPECT_EQ(Taken(t), 0);
    eng::World::Get().DestroyImmediate(&bare->gameObject());
    DamageLaser* l = Laser(true);
    tw.Step(30);
    EXPECT_GT(Taken(t), 0);
    const int before = Taken(t);
    // Hides the line and stops the damage together. The target stays in the beam's path, so an
    // unchanged count can only come from the beam being off.
    l->DisablePrepare();
    tw.Step(30);
    EXPECT_EQ(Taken(t), before);
    EXPECT_FALSE(l->Laser->Enabled());
}

}  // namespace
