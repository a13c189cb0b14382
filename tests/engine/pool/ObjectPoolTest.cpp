/*
 * Exercises the object pool through a template that is kept inactive and a probe component that
 * counts its own lifecycle calls. Take hands out an active copy, reusing a parked one when there
 * is one, and Return switches it off and parks it under its template. The counters live on the
 * copy and survive parking, so they tell reuse from a new copy and show which steps ran. Delayed
 * returns happen only as the test world is stepped. Each test gets its own world, modules and
 * template.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolMember.h"
#include "engine/pool/PoolModule.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

// Counts its lifecycle steps and runs a routine that ticks every frame while active.
class Probe : public Component {
    ENG_COMPONENT(Probe, Component)
public:
    int created = 0, enabled = 0, disabled = 0, destroyed = 0, ticks = 0;
    // Zero means the enabling step leaves the velocity alone.
    Vector3 launch{0, 0, 0};
    // The wait comes before the count, so three steps after starting give three ticks. The loop
    // never ends by itself; something outside has to stop it.
    Routine Tick() {
        for (;;) {
            co_await WaitNextFrame{};
            ++ticks;
        }
    }

protected:
    void OnCreate() override { ++created; }
    void OnEnable() override {
        ++enabled;
        if (launch != Vec3Zero)
            if (auto* rb = GetComponent<Rigidbody>()) rb->SetVelocity(launch);
    }
    void OnDisable() override { ++disabled; }
    void OnDestroy() override { ++destroyed; }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    testing_support::TestWorld tw;
    GameObject* tmpl = nullptr;

    ObjectPoolTest() {
        // Both modules are in place before any object is made or taken.
        tw.engine().AddModule<PhysicsModule>();
        tw.engine().AddModule<PoolModule>();
        // A template kept out of play, as a template file would be.
        tmpl = tw.Create("Bullet");
        // Switched off before the probe is added, so the template's own created count stays 0; the
        // Warm test sums that count over every probe.
        tmpl->SetActive(false);
        tmpl->AddComponent<Probe>();
    }
    static Probe* P(GameObject* g) { return g->GetComponent<Probe>(); }
    GameObject* Take(const Vector3& at = {0, 0, 0}, Transform* parent = nullptr) {
        return ObjectPool::Take(tmpl, at, QuatIdentity(), parent);
    }
};

TEST_F(ObjectPoolTest, TakeRunsCreationOnceAndEnablingEveryTime) {
    GameObject* a = Take({1, 2, 3});
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->transform().Position(), Vector3(1, 2, 3));
    EXPECT_EQ(P(a)->created, 1);
    EXPECT_EQ(P(a)->enabled, 1);
    ObjectPool::Return(a);
    EXPECT_FALSE(a->ActiveInHierarchy());
    EXPECT_EQ(P(a)->disabled, 1);
    // Parked items are counted per template, not over the whole pool system.
    EXPECT_EQ(ObjectPool::FreeCount(tmpl), 1);
    GameObject* b = Take({4, 0, 0});
    EXPECT_EQ(b, a);  // reused, not a new copy
    EXPECT_EQ(P(b)->created, 1);
    EXPECT_EQ(P(b)->enabled, 2);
    EXPECT_EQ(b->transform().Position(), Vector3(4, 0, 0));
    EXPECT_EQ(ObjectPool::FreeCount(tmpl), 0);
}

TEST_F(ObjectPoolTest, TakePlacesUnderTheParentInWorldSpace) {
    GameObject* parent = tw.Create("Gun");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* a = Take({11, 0, 0}, &parent->transform());
    EXPECT_EQ(a->transform().Parent(), &parent->transform());
    // The position passed to Take is in world space: 11 under a parent at x 10 becomes a local 1.
    EXPECT_EQ(a->transform().LocalPosition(), Vector3(1, 0, 0));
    ObjectPool::Return(a);
    // Taken without a parent, the item must not keep the one from its last use.
    GameObject* b = Take({0, 5, 0});
    EXPECT_EQ(b->transform().Parent(), nullptr);
    EXPECT_EQ(b->transform().Position(), Vector3(0, 5, 0));
}

TEST_F(ObjectPoolTest, ReturningTwiceOrAfterDestructionIsHarmless) {
    GameObject* a = Take();
    ObjectPool::Return(a);
    // A second entry for the same object would let two later takes share it, so the repeat must
    // change neither the free count nor the disabled count.
    ObjectPool::Return(a);
    EXPECT_EQ(ObjectPool::FreeCount(tmpl), 1);
    EXPECT_EQ(P(a)->disabled, 1);
    GameObject* b = Take();
    tw.world().Destroy(b);
    // Both kinds of return are tried between Destroy and the next step, and neither may park the
    // dying object.
    ObjectPool::Return(b);
    ObjectPool::Return(b, 1.0f);
    tw.Step();
    EXPECT_EQ(ObjectPool::FreeCount(tmpl), 0);
    GameObject* c = Take();  // the destroyed one is not handed out again
    EXPECT_NE(c, nullptr);
    EXPECT_TRUE(c->Alive());
}

TEST_F(ObjectPoolTest, ReturningAnObjectPlacedInTheSceneDestroysIt) {
    GameObject* placed = tw.Create("PlacedBullet");
    placed->AddComponent<Probe>();
    // The object never came from a pool, so there is nowhere to park it.
    ObjectPool::Return(placed);
    EXPECT_FALSE(placed->Alive());
    // A copy of a pooled item belongs to no pool either.
    GameObject* item = Take();
    // Copying an item copies its components as well, yet the copy must not pass for the pool's
    // own.
    GameObject* copy = tw.world().Instantiate(item);
    ObjectPool::Return(copy);
    EXPECT_FALSE(copy->Alive());
    EXPECT_TRUE(item->Alive());
}

TEST_F(ObjectPoolTest, DelayedReturnHappensOnTimeUnlessReturnedOrTakenFirst) {
    GameObject* a = Take();
    ObjectPool::Return(a, 0.5f);
    EXPECT_TRUE(ObjectPool::IsReturnPending(a));
    EXPECT_EQ(ObjectPool::Count().pendingReturns, 1u);
    // At 0.4 s the return set for 0.5 s is not yet due; the next 0.2 s carries the clock past it.
    tw.StepSeconds(0.4f, 0.1f);
    EXPECT_TRUE(a->ActiveInHierarchy());
    tw.StepSeconds(0.2f, 0.1f);
    EXPECT_FALSE(a->ActiveInHierarchy());
    EXPECT_EQ(ObjectPool::FreeCount(tmpl), 1);
    // A return that has happened is no longer held: the totals a long run watches stay flat.
    EXPECT_EQ(ObjectPool::Count().pendingReturns, 0u);
    EXPECT_EQ(ObjectPool::Count().parked, 1u);
    EXPECT_EQ(ObjectPool::Count().pools, 1u);

    // Returned now while the delayed return is pending, then taken again: the old return must not
    // pull the item out from under its new user.
    GameObject* b = Take();
    ObjectPool::Return(b, 0.5f);
    tw.StepSeconds(0.2f, 0.1f);
    ObjectPool::Return(b);
    EXPECT_FALSE(ObjectPool::IsReturnPending(b));
    GameObject* c = Take();
    ASSERT_EQ(c, b);
    // One second is well past the time of the cancelled return, so a leftover one would have fired
    // by now.
    tw.StepSeconds(1.0f, 0.1f);
    EXPECT_TRUE(c->ActiveInHierarchy());
    // One disabling came from the first delayed return and one from the immediate return; a third
    // would mean the old return had fired.
    EXPECT_EQ(P(c)->disabled, 2);

    // A newer delayed return replaces the older one.
    ObjectPool::Return(c, 0.3f);
    // At 0.5 s the first delay of 0.3 has passed but the item must still be active; by 1.1 s the
    // second has run out.
    ObjectPool::Return(c, 1.0f);
    tw.StepSeconds(0.5f, 0.1f);
    EXPECT_TRUE(c->ActiveInHierarchy());
    tw.StepSeconds(0.6f, 0.1f);
    EXPECT_FALSE(c->ActiveInHierarchy());
}

TEST_F(ObjectPoolTest, RoutinesRunningWhenReturnedStayStoppedAfterTheNextTake) {
    GameObject* a = Take();
    P(a)->StartRoutine(P(a)->Tick());
    tw.Step(3);
    EXPECT_EQ(P(a)->ticks, 3);
    ObjectPool::Return(a);
    // Steps while parked must not tick, and neither may those after the next take: the count stays
    // at 3 until someone starts the routine again.
    tw.Step(3);
    GameObject* b = Take();
    ASSERT_EQ(b, a);
    tw.Step(3);
    EXPECT_EQ(P(b)->ticks, 3);
}

TEST_F(ObjectPoolTest, TakeZeroesVelocitiesButKeepsWhatTheEnablingStepSets) {
    // Components go on the template before the first Take, so every copy has them.
    tmpl->AddComponent<Rigidbody>()->SetUseGravity(false);
    tmpl->AddComponent<SphereCollider>();
    GameObject* a = Take();
    auto* rb = a->GetComponent<Rigidbody>();
    rb->SetVelocity({5, 0, 0});
    rb->SetAngularVelocity({0, 3, 0});
    tw.Step(2, 0.02f);
    ObjectPool::Return(a);
    GameObject* b = Take({0, 10, 0});
    ASSERT_EQ(b, a);
    // One step lets any speed left in the physics body show itself; gravity is off, so exact zeros
    // can be expected.
    tw.Step(1, 0.02f);
    EXPECT_EQ(rb->Velocity(), Vector3(0, 0, 0));
    EXPECT_EQ(rb->AngularVelocity(), Vector3(0, 0, 0));
    EXPECT_NEAR(b->transform().Position().x, 0.0f, 1e-5f);
    ObjectPool::Return(b);
    // Set while the item is parked, so it is in place when the next Take enables it. The 7
    // survives only if velocities are zeroed before the enabling step, not after.
    P(b)->launch = {0, 0, 7};
    GameObject* c = Take();
    tw.Step(1, 0.02f);
    EXPECT_NEAR(c->GetComponent<Rigidbody>()->Velocity().z, 7.0f, 1e-4f);
}

TEST_F(ObjectPoolTest, WarmMakesParkedItemsWithoutRunningTheirSteps) {
    ObjectPool::Warm(tmpl, 5);
    EXPECT_EQ(ObjectPool::FreeCount(tmpl), 5);
    std::vector<Probe*> probes;
    // The flag has to bring in inactive objects, or the parked probes would be missed and the sum
    // would be 0 for the wrong reason.
    tw.world().FindObjectsOfType(probes, true);
    int created = 0;
    for (Probe* p : probes) created += p->created;
    EXPECT_EQ(created, 0);
    GameObject* a = Take();
    // The creation step, held back while parked, runs on the first take.
    EXPECT_EQ(P(a)->created, 1);
    EXPECT_EQ(ObjectPool::FreeCount(tmpl), 4);
    ObjectPool::Warm(tmpl, 5);  // tops up to five, never more
    EXPECT_EQ(ObjectPool::FreeCount(tmpl), 5);
}

TEST_F(ObjectPoolTest, TakeOfAComponentGivesTheItemsComponent) {
    Probe* p = ObjectPool::Take(tmpl->GetComponent<Probe>(), {0, 0, 0}, QuatIdentity());
    ASSERT_NE(p, nullptr);
    EXPECT_NE(&p->gameObject(), tmpl);
    EXPECT_EQ(p->enabled, 1);
    ObjectPool::Return(p);
    EXPECT_EQ(ObjectPool::FreeCount(tmpl), 1);
    // The cast picks the GameObject overload, since a bare nullptr does not say which is meant. A
    // null template gives null back.
    EXPECT_EQ(ObjectPool::Take(static_cast<GameObject*>(nullptr), {0, 0, 0}, QuatIdentity()), nullptr);
}

}  // namespace
