// The blast routine: falloff, one entry per Health with an averaged push, bodies handled once,
// blasts nested through explosives that die inside another blast, and the owner variant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/damage/Explosible.h"
#include "game/core/damage/Health.h"
#include "game/core/damage/StaticExploder.h"
#include "tests/support/TestWorld.h"

using eng::Vector3;

namespace {

// Hands the physics registrar to the test support during static initialisation. The comma
// expression is there just to give the bool a value.
bool physicsTypes = (testing_support::AddRegistrar(&eng::RegisterPhysicsComponents), true);

class Blasts : public ::testing::Test {
protected:
    Blasts() { tw.engine().AddModule<eng::PhysicsModule>(); }

    // A small sphere at `at`, with a weightless body when `body`, and a Health of `hp` when hp > 0.
    eng::GameObject* Thing(const std::string& name, Vector3 at, bool body, int hp, eng::GameObject* parent = nullptr) {
        eng::GameObject* o = tw.Create(name, parent);
        // Kept inactive until position, radius and HP are set, because Health takes its total from
        // HP when it is enabled.
        o->SetActive(false);
        o->transform().SetPosition(at);
        o->AddComponent<eng::SphereCollider>()->SetRadius(0.1f);
        if (body) o->AddComponent<eng::Rigidbody>()->SetUseGravity(false);
        // With hp 0 the object gets no Health of its own: it is then a plain prop, or a limb whose
        // damage goes to the Health on its parent.
        if (hp > 0) o->AddComponent<Health>()->HP = hp;
        o->SetActive(true);
        return o;
    }
    // An explosive barrel with its own Health, blowing up on death after `delay`.
    Explosible* Barrel(Vector3 at, float delay, int damage, float radius) {
        eng::GameObject* o = tw.Create("Barrel");
        o->SetActive(false);
        o->transform().SetPosition(at);
        o->AddComponent<eng::SphereCollider>()->SetRadius(0.1f);
        o->AddComponent<eng::Rigidbody>()->SetUseGravity(false);
        auto* h = o->AddComponent<Health>();
        h->HP = 10;
        auto* e = o->AddComponent<Explosible>();
        // This link is what makes the barrel's death set off its blast. Without it the barrel
        // would just die.
        e->_health = h;
        e->_delay = delay;
        e->_damage = damage;
        e->_radius = radius;
        // No push from the barrel's blast, so bodies stay where the expected distances put them.
        e->_impulse = 0;
        o->SetActive(true);
        return e;
    }
    // Needs an object with a Health of its own; a limb or a prop has none to read.
    static int Hp(eng::GameObject* o) { return o->GetComponent<Health>()->HP; }

    testing_support::TestWorld tw;
};

TEST_F(Blasts, DamageFallsOffToHalfAtTheRim) {
    struct Case {
        float distance;
        bool body;
        int damage;
    };
    // Damage falls in a straight line to half at the rim: damage × (1 − 0.5 × distance / radius).
    // At 4 m of 10 that is 100 × 0.8 = 80, and at 10 m it is 50. The same distances run with and
    // without a Rigidbody, since both kinds of target must give the same numbers.
    const Case cases[] = {{0, false, 100}, {4, false, 80}, {10, false, 50}, {0, true, 100}, {4, true, 80}, {10, true, 50}};
    for (const Case& c : cases) {
        eng::GameObject* t = Thing("Target", {c.distance, 0, 0}, c.body, 1000);
        tw.Step();
        StaticExploder::ExplodeInPostiton({0, 0, 0}, 10, eng::Physics::AllLayers, 0, 100);
        EXPECT_EQ(1000 - Hp(t), c.damage) << "at " << c.distance << (c.body ? " with a body" : " without one");
        // Removed at once, so the next case's blast meets only its own target.
        eng::World::Get().DestroyImmediate(t);
    }
}

TEST_F(Blasts, FalloffNeverHealsAndSurvivesAZeroRadius) {
    // The straight line would give 100 × (1 − 1.25) = −25 here, and negative damage heals a
    // Health, so the result is held at 0.
    EXPECT_EQ(StaticExploder::FalloffDamage(100, 25, 10), 0) << "a collider reaching in from 25 m away";
    // A radius of 0 cannot be divided by, so the full damage is returned.
    EXPECT_EQ(StaticExploder::FalloffDamage(100, 3, 0), 100);
    EXPECT_EQ(StaticExploder::FalloffDamage(99, 1, 10), 94) << "truncated toward zero (94.05)";
}

TEST_F(Blasts, TwelveBodiesOfOneHealthTakeTheLargestDamageOnceAndFlyAsOne) {
    eng::GameObject* root = tw.Create("Ragdoll");
    root->SetActive(false);
    root->AddComponent<Health>()->HP = 1000;
    root->SetActive(true);
    std::vector<eng::Rigidbody*> limbs;
    // The limbs run from x = 1 to 3.75 with y cycling through 0, 0.2 and 0.4. Limb 0 is therefore
    // exactly 1 m away and sets the shared damage: 100 × 0.95 = 95. Twelve separate hits would
    // take far more from the root.
    for (int i = 0; i < 12; ++i)
        limbs.push_back(Thing("Limb", {1.0f + 0.25f * i, 0.2f * (i % 3), 0}, true, 0, root)->GetComponent<eng::Rigidbody>());
    int damaged = 0;
    root->GetComponent<Health>()->OnDamaged.Add(this, [&] { ++damaged; });
    tw.Step();
    StaticExploder::ExplodeInPostiton({0, 0, 0}, 10, eng::Physics::AllLayers, 12, 100);
    EXPECT_EQ(damaged, 1);
    EXPECT_EQ(Hp(root), 1000 - StaticExploder::FalloffDamage(100, 1, 10)) << "the nearest limb's damage";
    const Vector3 v0 = limbs[0]->Velocity();
    EXPECT_GT(v0.x, 5) << "pushed away from the blast";
    // Pushed one by one, the limbs would fly apart, because each lies in a slightly different
    // direction from the blast.
    for (eng::Rigidbody* limb : limbs) EXPECT_LT(eng::Distance(limb->Velocity(), v0), 1e-4f) << "the same average push";
}

// Room for 15 bodies per Health: the rest still fly, each with its own push, and the Health is
// hurt once.
TEST_F(Blasts, BodiesPastTheFifteenOfAHealthFlyOnTheirOwnPush) {
    eng::GameObject* root = tw.Create("Chain");
    root->SetActive(false);
    root->AddComponent<Health>()->HP = 1000;
    root->SetActive(true);
    std::vector<eng::Rigidbody*> links;
    // Twenty links stand at x = 2 with y from −3 to 2.7, five more than one Health has room for. A
    // push of 10 straight away from the blast still gives the outermost link about 10 × 2 / 3.6 =
    // 5.5 along x, well above the 1 asked for below.
    for (int i = 0; i < 20; ++i)
        links.push_back(Thing("Link", {2, 0.3f * i - 3, 0.5f * (i % 2)}, true, 0, root)->GetComponent<eng::Rigidbody>());
    int damaged = 0;
    root->GetComponent<Health>()->OnDamaged.Add(this, [&] { ++damaged; });
    tw.Step();
    StaticExploder::ExplodeInPostiton({0, 0, 0}, 10, eng::Physics::AllLayers, 10, 100);
    EXPECT_EQ(damaged, 1);
    for (eng::Rigidbody* link : links) EXPECT_GT(link->Velocity().x, 1) << "every link is pushed away";
}

TEST_F(Blasts, APropGetsItsOwnPushOnceAndLooseCollidersAreIgnored) {
    eng::GameObject* prop = Thing("Prop", {2, 0, 0}, true, 0);
    // A second collider on the same body must not push it twice.
    eng::GameObject* part = tw.Create("Part", prop);
    // The part has no Rigidbody, so its collider belongs to the prop's body and the blast finds
    // that body twice.
    part->AddComponent<eng::SphereCollider>()->SetRadius(0.1f);
    // Neither a body to push nor a Health to hurt: the blast has to pass over it without touching
    // either.
    Thing("Pebble", {0, 2, 0}, false, 0);
    tw.Step();
    StaticExploder::ExplodeInPostiton({0, 0, 0}, 5, eng::Physics::AllLayers, 7, 50);
    // An impulse of 7 gives a speed of 7, though the prop is 2 m out in a 5 m radius: the push
    // does not weaken with distance. A second push through the part would make it 14.
    EXPECT_NEAR(prop->GetComponent<eng::Rigidbody>()->Velocity().x, 7, 1e-3f);
    EXPECT_EQ(StaticExploder::Depth(), 0);
}

TEST_F(Blasts, TheFixedImpulseVariantPushesEveryBodyAlikeButDamageStillFallsOff) {
    eng::GameObject* near = Thing("Near", {1, 0, 0}, true, 1000);
    eng::GameObject* far = Thing("Far", {-6, 0, 0}, true, 1000);
    tw.Step();
    // The impulse is a vector here, so both bodies rise at 3 whichever side of the blast they are
    // on. Damage still depends on distance: 75 at 1 m and 50 at 6 m.
    StaticExploder::ExplodeInPostitonNoFalloff({0, 0, 0}, 8, eng::Physics::AllLayers, {0, 3, 0}, 80);
    for (eng::GameObject* o : {near, far}) EXPECT_NEAR(o->GetComponent<eng::Rigidbody>()->Velocity().y, 3, 1e-3f);
    EXPECT_EQ(1000 - Hp(near), StaticExploder::FalloffDamage(80, 1, 8));
    EXPECT_EQ(1000 - Hp(far), StaticExploder::FalloffDamage(80, 6, 8));
}

TEST_F(Blasts, TheOwnerIsCreditedOnEveryDamagedHealth) {
    // At 40 m the owner is far outside the 5 m radius, so it is credited without being hurt.
    eng::GameObject* owner = Thing("Bot", {40, 0, 0}, false, 100);
    // One target with a body and one without, as the owner has to be recorded for both kinds.
    eng::GameObject* a = Thing("A", {1, 0, 0}, true, 100);
    eng::GameObject* b = Thing("B", {0, 1, 0}, false, 100);
    tw.Step();
    StaticExploder::ExplodeInPostitonWithOwner({0, 0, 0}, 5, eng::Physics::AllLayers, 1, 10,
                                               owner->GetComponent<Health>());
    for (eng::GameObject* o : {a, b}) {
        EXPECT_EQ(o->GetComponent<Health>()->DamageSourceHealth.Get(), owner->GetComponent<Health>());
        EXPECT_LT(Hp(o), 100);
    }
}

TEST_F(Blasts, ABarrelDyingInsideABlastDetonatesThereAndBothBlastsLandInFull) {
    // The outer blast deals the barrel 90, more than its 10 HP, and with a delay of 0 it detonates
    // before the outer call returns.
    Explosible* barrel = Barrel({1, 0, 0}, 0, 50, 5);
    eng::GameObject* target = Thing("Target", {2, 0, 0}, false, 1000);
    eng::GameObject* after = Thing("Later", {-2, 0, 0}, false, 1000);
    tw.Step();
    StaticExploder::ExplodeInPostiton({0, 0, 0}, 5, eng::Physics::AllLayers, 0, 100);
    EXPECT_TRUE(barrel->IsExploded());
    const int outer = StaticExploder::FalloffDamage(100, 2, 5);
    const int inner = StaticExploder::FalloffDamage(50, 1, 5);
    // Outer 100 × 0.8 = 80 at 2 m, inner 50 × 0.9 = 45 at 1 m from the barrel: 125 together.
    EXPECT_EQ(1000 - Hp(target), outer + inner);
    // Here 80 from the outer blast and 50 × 0.7 = 35 from the inner one, 3 m away: 115. A nested
    // blast that overwrote the outer one's list would lose or change the 80.
    EXPECT_EQ(1000 - Hp(after), StaticExploder::FalloffDamage(100, 2, 5) + StaticExploder::FalloffDamage(50, 3, 5))
        << "the outer blast's remaining entries are unchanged by the inner blast";
    EXPECT_EQ(StaticExploder::Depth(), 0);
}

TEST_F(Blasts, AChainOfThreeBarrelsOnDelayZeroGoesOffOnceEachInOneCall) {
    std::vector<Explosible*> barrels;
    std::vector<int> blasts(3, 0);
    // At 0, 0.8 and 1.6 m with a 3 m radius, each barrel reaches the others. Even the farthest
    // pair deals 73, enough to kill a barrel of 10 HP.
    for (int i = 0; i < 3; ++i) barrels.push_back(Barrel({0.8f * i, 0, 0}, 0, 100, 3));
    tw.Step();
    // Counts deaths, not blasts. A barrel is also hit by its neighbours' blasts after it has died,
    // and those hits must not raise OnDeath again.
    for (int i = 0; i < 3; ++i) barrels[i]->_health->OnDeath.Add(this, [&blasts, i] { ++blasts[i]; });
    barrels[0]->ExplodeNow();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(barrels[i]->IsExploded()) << i;
        EXPECT_LE(blasts[i], 1) << "each dies once";
    }
    EXPECT_GE(StaticExploder::PreparedSets(), 3) << "one storage set per nesting level";
}

}  // namespace
