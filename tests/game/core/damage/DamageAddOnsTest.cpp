// Impulse damage and healing spheres: the damage a contact's impulse deals against the minimum
// and the scaler, a real collision of a falling crate, and a sphere's heal rate, start delay,
// limit and last heal or damage when destroyed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/damage/HealingSphere.h"
#include "game/core/damage/Health.h"
#include "game/core/damage/ImpulseDamageReceiver.h"
#include "tests/support/TestWorld.h"

namespace {

bool registeredPhysics = (testing_support::AddRegistrar(&eng::RegisterPhysicsComponents), true);

struct DamageAddOnsTest : ::testing::Test {
    // A health of 100 (full) and an object to carry the add-on, its settings set before creation.
    Health* MakeHealth(int hp = 100) {
        eng::GameObject* o = tw.Create("Target");
        o->SetActive(false);
        auto* h = o->AddComponent<Health>();
        h->HP = hp;
        o->SetActive(true);
        return h;
    }
    testing_support::TestWorld tw;
};

TEST_F(DamageAddOnsTest, ImpulseDamageIsTheImpulseTimesTheScalerAboveTheMinimum) {
    struct Case {
        float minImpulse, scaler, impulse;
        int damage;
    } cases[] = {
        {100, 0.1f, 50, 0},     {100, 0.1f, 100, 0},  // at the minimum: nothing
        {100, 0.1f, 100.5f, 10}, {100, 0.1f, 150, 15}, {100, 0.1f, 1000, 100},
        {100, 0.1f, 159.9f, 15},                      // truncated, not rounded
        {20, 0.5f, 30, 15},     {0, 1, 0.5f, 0},
        {100, 0.1f, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.impulse);
        Health* h = MakeHealth(1000);
        auto* r = h->gameObject().AddComponent<ImpulseDamageReceiver>();
        r->_helath = h;
        r->_minImpulse = c.minImpulse;
        r->_damageScaler = c.scaler;
        EXPECT_EQ(r->DamageFor(c.impulse), c.damage);
        int hits = 0;
        h->OnDamaged.Add(&hits, [&hits] { ++hits; });
        r->Receive(c.impulse);
        EXPECT_EQ(hits, c.damage > 0 || (c.impulse > c.minImpulse) ? 1 : 0) << "no hit at or below the minimum";
        EXPECT_EQ(h->HP, 1000 - c.damage);
        eng::Destroy(&h->gameObject());
        tw.Step();
    }
}

// A crate of mass m dropped from a height onto a receiver on a static slab: the reported damage
// follows the impact's impulse (about m × v), so a heavier crate hurts more and a light one not at all.
TEST_F(DamageAddOnsTest, ACrateDroppedOnAReceiverDealsItsImpactImpulse) {
    tw.engine().AddModule<eng::PhysicsModule>();
    struct Case {
        float mass;
        int minDamage, maxDamage;
    } cases[] = {{2, 0, 0}, {30, 9, 17}, {60, 22, 34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        Health* h = MakeHealth(1000);
        eng::GameObject* slab = &h->gameObject();
        slab->AddComponent<eng::BoxCollider>()->SetSize({4, 0.2f, 4});
        auto* r = slab->AddComponent<ImpulseDamageReceiver>();
        r->_helath = h;
        eng::GameObject* crate = tw.Create("Crate");
        crate->transform().SetPosition({0, 1.35f, 0});  // falls 1.25 m: about 5 m/s at impact
        crate->AddComponent<eng::Rigidbody>()->SetMass(c.mass);
        crate->AddComponent<eng::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        tw.StepSeconds(1.0f);
        const int dealt = 1000 - h->HP;
        EXPECT_GE(dealt, c.minDamage);
        EXPECT_LE(dealt, c.maxDamage);
        eng::Destroy(slab);
        eng::Destroy(crate);
        tw.Step();
    }
}


TEST_F(DamageAddOnsTest, ASphereHealsItsRateEverySecondAfterTheDelayUpToFull) {
    Health* h = MakeHealth(100);
    h->ApplyDamage(60);
    ASSERT_EQ(h->HP, 40);
    eng::GameObject* o = tw.Create("Sphere");
    o->SetActive(false);
    auto* s = o->AddComponent<HealingSphere>();
    s->_target = h;
    s->_amountPerSec = 15;
    s->_startDelaySec = 0.5f;
    o->SetActive(true);
    tw.StepSeconds(1.45f);
    EXPECT_EQ(h->HP, 40) << "the first heal comes delay + 1 s after enabling";
    tw.StepSeconds(0.1f);
    EXPECT_EQ(h->HP, 55);
    tw.StepSeconds(2.0f);
    EXPECT_EQ(h->HP, 85);
    tw.StepSeconds(2.0f);
    EXPECT_EQ(h->HP, 100) << "never above the total";

    h->ApplyDamage(50);
    s->SetEnabled(false);
    tw.StepSeconds(3.0f);
    EXPECT_EQ(h->HP, 50) << "a disabled sphere heals nothing";
    s->SetEnabled(true);
    tw.StepSeconds(1.55f);
    EXPECT_EQ(h->HP, 65) << "re-enabled, it waits its delay and a second again";
}

TEST_F(DamageAddOnsTest, ADestroyedSphereGivesItsLastHealOrDealsANegativeOne) {
    struct Case {
        int onDestroy;
        int hpAfter;
        int hits;
    } cases[] = {{25, 75, 0}, {-20, 30, 1}, {0, 50, 1}};  // 0 still raises a hit of 0
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onDestroy);
        Health* h = MakeHealth(100);
        h->ApplyDamage(50);
        int hits = 0;
        h->OnDamaged.Add(&hits, [&hits] { ++hits; });
        eng::GameObject* o = tw.Create("Sphere");
        o->SetActive(false);
        auto* s = o->AddComponent<HealingSphere>();
        s->_target = h;
        s->_healOnDestroy = c.onDestroy;
        o->SetActive(true);
        eng::Destroy(o);
        tw.Step();
        EXPECT_EQ(h->HP, c.hpAfter);
        EXPECT_EQ(hits, c.hits);
        eng::Destroy(&h->gameObject());
        tw.Step();
    }
}

}  // namespace
