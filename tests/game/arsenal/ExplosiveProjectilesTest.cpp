// Projectiles that carry explosives, and the bosses' aimed guns: flight times, the freeze, target
// markers handed back once, reused projectiles that forget their last flight, and the guns' clocks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ik/AimSolver.h"
#include "engine/ik/IkModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolModule.h"
#include "game/arsenal/AIAimHitscanGun.h"
#include "game/arsenal/AIAimProjectileGun.h"
#include "game/arsenal/DefaultDirectionalRocket.h"
#include "game/arsenal/LerpFollower.h"
#include "game/arsenal/PhysicalProjectile.h"
#include "game/arsenal/TargetedMissle.h"
#include "game/arsenal/ToolgunInteraction.h"
#include "game/arsenal/TweenProjectile.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/damage/Explosible.h"
#include "tests/game/arsenal/ArsenalFixture.h"

using eng::Vector3;

namespace {

// Flies projectiles and fires aimed guns in a small simulated world, then checks elapsed game
// time, positions and event counts. A typical test builds an object, wires its fields, launches it
// or hands it a target, and steps frames through TimeUntil until a counter fed by OnHit or OnShoot
// changes. The freeze flag and the object pool are static and outlive a test, so the fixture
// resets both before and after. Missiles and guns are frozen by setting the flag alone, while the
// grenade test also raises the freeze events.
class Projectiles : public arsenal_test::ArsenalTest {
protected:
    Projectiles() {
        GlobalFreezer::IsFreezed = false;
        eng::ObjectPool::Clear();
        tw.engine().AddModule<eng::PoolModule>();
    }
    // Runs before the base fixture's members are destroyed, so the pool is emptied while the test
    // world still exists.
    ~Projectiles() override {
        GlobalFreezer::IsFreezed = false;
        eng::ObjectPool::Clear();
    }
    // The template stays inactive and serves as the key for the pool: tests ask FreeCount for this
    // object to see how many markers came back.
    eng::GameObject* MarkerTemplate() {
        eng::GameObject* m = tw.Create("Marker");
        m->SetActive(false);
        return m;
    }
    // Seconds of play until `done`, at 60 Hz, at most `limit`.
    template <class F>
    float TimeUntil(F done, float limit) {
        // The condition is checked before each step, so one that already holds gives 0. On a
        // timeout the result is at least the limit, which is why callers can test for a result
        // below it. A success may be late by up to one frame.
        const double start = eng::Time::GameTime();
        while (!done() && eng::Time::GameTime() - start < limit) tw.Step();
        return static_cast<float>(eng::Time::GameTime() - start);
    }
};

TEST_F(Projectiles, TheMissilePathBlendsThroughTheLegMidpoints) {
    // The legs run from the origin to (0,0,10) and on to (30,0,10). The inner control points are
    // their midpoints, (0,0,5) and (15,0,10), and the curve at 1 must end exactly on the target.
    const auto q = TargetedMissle::Path({0, 0, 0}, {0, 0, 10}, {30, 0, 10});
    EXPECT_LT(eng::Distance(q[1], Vector3{0, 0, 5}), 1e-4f);
    EXPECT_LT(eng::Distance(q[2], Vector3{15, 0, 10}), 1e-4f);
    EXPECT_LT(eng::Distance(TargetedMissle::Bezier(q, 1), Vector3{30, 0, 10}), 1e-4f);
    // With all three points equal, normalising a leg would divide zero by zero, and the NaN would
    // spread into the position.
    const auto still = TargetedMissle::Path({1, 1, 1}, {1, 1, 1}, {1, 1, 1});
    for (const Vector3& p : still) EXPECT_FALSE(std::isnan(p.x)) << "zero-length legs have no direction";
}

class Missile : public Projectiles {
protected:
    // The object is inactive while it is put together, so the marker template and the transform
    // are in place before the missile is first enabled. Every missile made here reports to the
    // same hit counter.
    TargetedMissle* Make() {
        eng::GameObject* o = tw.Create("Missile");
        o->SetActive(false);
        o->AddComponent<ToolgunInteraction>();
        auto* m = o->AddComponent<TargetedMissle>();
        m->_targetMarkerPrefab = marker;
        m->T = &o->transform();
        o->SetActive(true);
        m->OnHit.Add(this, [this] { ++hits; });
        return m;
    }
    // This initialiser runs after the base constructor, so the world and the emptied pool are
    // ready for it.
    eng::GameObject* marker = MarkerTemplate();
    int hits = 0;
};

TEST_F(Missile, ArrivesAfterThePathLengthOverItsSpeedAndAFreezeDelaysIt) {
    struct Case {
        float freezeAt;  // seconds into the flight, < 0: no freeze
        float expected;
    };
    // The second flight spends 1.5 s flying, 2 s frozen and the remaining 2.5 s flying, 6 s in
    // all.
    const Case cases[] = {{-1, 4}, {1.5f, 6}};
    for (const Case& c : cases) {
        TargetedMissle* m = Make();
        m->Launch({30, 0, 10}, 10);  // P1 10 m ahead, then 30 m to the target: (10 + 30) / 10 s
        float total = 0;
        if (c.freezeAt >= 0) {
            // A condition that is never true turns TimeUntil into a wait that returns the time
            // really stepped, so frame rounding is counted in the total.
            total += TimeUntil([] { return false; }, c.freezeAt);
            GlobalFreezer::IsFreezed = true;
            tw.StepSeconds(2);
            total += 2;
            GlobalFreezer::IsFreezed = false;
        }
        total += TimeUntil([&] { return hits > 0; }, 10);
        EXPECT_NEAR(total, c.expected, 0.05f) << "freeze at " << c.freezeAt;
        EXPECT_EQ(hits, 1);
        EXPECT_LT(eng::Distance(m->transform().Position(), Vector3{30, 0, 10}), 0.2f);
        // One free marker after the second case too means that flight reused the marker of the
        // first; a fresh one would make the count 2.
        EXPECT_EQ(eng::ObjectPool::FreeCount(marker), 1) << "its one marker is back";
        // The counter is shared by both cases, and a leftover hit would end the next wait at once.
        hits = 0;
        eng::World::Get().DestroyImmediate(&m->gameObject());
    }
}

TEST_F(Missile, AGrabStopsItWithoutAHitAndAtSpeedZeroItStillArrives) {
    TargetedMissle* m = Make();
    // The target is 20 m straight ahead at 10 m/s, a flight of about 2 s. The grab comes after 0.5
    // s, and the 3 s wait that follows runs well past the time it would have arrived.
    m->Launch({0, 0, 20}, 10);
    tw.StepSeconds(0.5f);
    m->GetComponent<ToolgunInteraction>()->Interact();
    const Vector3 at = m->transform().Position();
    tw.StepSeconds(3);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(m->transform().Position(), at);
    // A grab must hand the marker back just as an arrival does, and the missile must drop its own
    // reference to it.
    EXPECT_EQ(eng::ObjectPool::FreeCount(marker), 1);
    EXPECT_EQ(m->Marker(), nullptr);
    m->transform().SetPosition({0, 0, 0});
    // The same missile is launched again after the grab. A flight time of length over speed has no
    // finite value at speed 0, so the test needs an arrival before the limit of 10 s.
    m->Launch({0, 0, 0.01f}, 0);
    EXPECT_LT(TimeUntil([&] { return hits > 0; }, 10), 10) << "a speed of 0 must not fly forever";
}

TEST_F(Projectiles, AJavelinRisesHangsAndDivesOnTime) {
    eng::GameObject* o = tw.Create("Javelin");
    auto* j = o->AddComponent<TweenProjectile>();
    j->T = &o->transform();
    int hits = 0;
    j->OnHit.Add(this, [&] { ++hits; });
    // One frame passes first, so the new component has started before it is told to move.
    tw.Step();
    // 10 m up at 20 m/s: 1 s to the top; hang 0.3 s; a 20 m drop at 40 m/s² takes 1 s.
    j->JavelinMove({0, 10, 0}, 20, {0, -10, 0}, 40);
    // The rise slows from 20 m/s to a stop, an average of 10 m/s over 10 m. At 0.99 s it is
    // therefore almost at the top and has not begun to hang.
    tw.StepSeconds(0.99f);
    EXPECT_NEAR(o->transform().Position().y, 10, 0.05f);
    // The 0.99 s already stepped is added back: 1 s up, 0.3 s hanging and 1 s down make 2.3 s.
    EXPECT_NEAR(TimeUntil([&] { return hits > 0; }, 5) + 0.99f, 2.3f, 0.05f);
}

TEST_F(Projectiles, AJavelinWithNoSpeedOrAccelerationStillLands) {
    eng::GameObject* o = tw.Create("Javelin");
    auto* j = o->AddComponent<TweenProjectile>();
    int hits = 0;
    j->OnHit.Add(this, [&] { ++hits; });
    tw.Step();
    // Both durations would divide by zero here. An infinite or NaN duration would never reach the
    // landing, and the wait would run to its 30 s limit.
    j->JavelinMove({0, 0.001f, 0}, 0, {0, 0, 0.001f}, 0);
    EXPECT_LT(TimeUntil([&] { return hits > 0; }, 30), 30);
}

TEST_F(Projectiles, AReusedRocketForgetsItsLastFlight) {
    eng::GameObject* original = tw.Create("Rocket");
    original->SetActive(false);
    auto* body = original->AddComponent<eng::Rigidbody>();
    body->SetUseGravity(false);
    body->SetKinematic(true);
    auto* rocket = original->AddComponent<DefaultDirectionalRocket>();
    rocket->Body = body;
    // The inactive original is just the pattern; the rocket that flies is a copy from the pool.
    eng::GameObject* a = eng::ObjectPool::Take(original, {0, 10, 0}, eng::QuatIdentity());
    a->GetComponent<DefaultDirectionalRocket>()->Launch({1, 0, 0}, 30);
    tw.Step(3);
    eng::ObjectPool::Return(a);
    eng::GameObject* b = eng::ObjectPool::Take(original, {0, 10, 0}, eng::QuatIdentity());
    // Without this the test could pass on a brand new rocket that has no last flight to forget.
    ASSERT_EQ(a, b);
    b->GetComponent<DefaultDirectionalRocket>()->Launch({0, 0, 1}, 12);
    // Read from the copy's own body, so the copied rocket must drive that one and not the
    // template's. A remnant of the first launch would show as speed along x.
    const Vector3 v = b->GetComponent<eng::Rigidbody>()->Velocity();
    EXPECT_NEAR(v.x, 0, 1e-4f);
    EXPECT_NEAR(v.z, 12, 1e-3f);
}

TEST_F(Projectiles, AGrenadeThrownIntoAFreezeWaitsThenFliesWithItsLaunchVelocity) {
    eng::GameObject* o = tw.Create("Grenade");
    o->SetActive(false);
    auto* body = o->AddComponent<eng::Rigidbody>();
    // Without gravity the launch speed of 8 stays unchanged, so it can be compared directly after
    // each freeze.
    body->SetUseGravity(false);
    auto* g = o->AddComponent<PhysicalProjectile>();
    g->Body = body;
    g->IsContactDetonation = true;
    o->SetActive(true);
    tw.Step();
    // The flag is set without raising OnFreeze, so the launch has to look at the flag itself and
    // hold its velocity back.
    GlobalFreezer::IsFreezed = true;
    g->Launch({0, 0, 1}, 8);
    tw.StepSeconds(1);
    EXPECT_NEAR(o->transform().Position().z, 0, 1e-3f) << "still while frozen";
    GlobalFreezer::IsFreezed = false;
    // The flag is cleared before the event, so listeners that read it see the world already
    // running.
    GlobalFreezer::OnUnfreeze.Raise();
    EXPECT_NEAR(body->Velocity().z, 8, 1e-3f);
    // A freeze in flight keeps the velocity it had then.
    GlobalFreezer::IsFreezed = true;
    GlobalFreezer::OnFreeze.Raise();
    // A kinematic body does not keep flying by its own velocity, so the speed must be stored here
    // and given back at the unfreeze.
    EXPECT_TRUE(body->IsKinematic());
    GlobalFreezer::IsFreezed = false;
    GlobalFreezer::OnUnfreeze.Raise();
    EXPECT_NEAR(body->Velocity().z, 8, 1e-3f);
}

TEST_F(Projectiles, TheFollowerClosesAFifthOfTheGapEachFrame) {
    auto* f = tw.Create("Follower")->AddComponent<LerpFollower>();
    eng::GameObject* target = tw.Create("Target");
    target->transform().SetPosition({10, 0, 0});
    f->Target = &target->transform();
    tw.Step(2);
    // The gap of 10 shrinks to 8 and then to 6.4, so the follower stands at 3.6 after two frames.
    EXPECT_NEAR(f->transform().Position().x, 10 - 10 * 0.8f * 0.8f, 1e-3f);
}

class AimedGuns : public Projectiles {
protected:
    // The solver is disabled because the tests read just the target and weight the gun writes to
    // it. The weight starts at 0 so that a blend can be seen.
    eng::AimSolver* Solver() {
        auto* s = tw.Create("Solver")->AddComponent<eng::AimSolver>();
        s->SetEnabled(false);
        s->positionWeight = 0;
        return s;
    }
    eng::Transform* TargetAt(Vector3 p) {
        eng::GameObject* t = tw.Create("Target");
        t->transform().SetPosition(p);
        return &t->transform();
    }
};

TEST_F(AimedGuns, TheProjectileGunFiresFirstAfterHalfItsDelayAndIgnoresANewTargetWhileHolding) {
    auto* gun = Gun<AIAimProjectileGun>();
    eng::GameObject* shell = tw.Create("Shell");
    shell->SetActive(false);
    gun->_projectile = shell->AddComponent<AbstractTargetedProjectile>();
    gun->_aimSolver = Solver();
    // With a delay of 2 s the first shot is due after 1 s, the same moment the 1 s weight blend
    // ends.
    gun->_shotDelay = 2;
    gun->IsAutoFire = true;
    int shots = 0;
    gun->OnShoot.Add(this, [&](Vector3, eng::Quaternion) { ++shots; });
    tw.Step();
    eng::Transform* first = TargetAt({0, 0, 10});
    gun->SetTarget(first, 1);
    // The gun already holds the first target, so this call must change neither its aim nor its
    // clock.
    gun->SetTarget(TargetAt({5, 0, 0}));
    EXPECT_NEAR(TimeUntil([&] { return shots > 0; }, 5), 1.0f, 0.05f);
    EXPECT_EQ(gun->_aimSolver->target.Get(), first);
    EXPECT_NEAR(gun->_aimSolver->positionWeight, 1, 1e-3f) << "blended in over 1 s";
    GlobalFreezer::IsFreezed = true;
    // Four seconds are two whole delays, so a clock that kept running would have added shots.
    tw.StepSeconds(4);
    EXPECT_EQ(shots, 1) << "its own clock stops while frozen";
    gun->Shoot();
    EXPECT_EQ(shots, 2) << "a direct shot still fires";
    GlobalFreezer::IsFreezed = false;
    // This starts the release; the target is checked after 0.45 s, not at once.
    gun->ClearTargetStart();
    tw.StepSeconds(0.45f);
    EXPECT_FALSE(gun->HasTarget());
    gun->Shoot();
    EXPECT_EQ(shots, 2) << "no target, no shot";
}

TEST_F(AimedGuns, TheRayGunShootsOnItsClockShowsItsBeamAndLetsGoAfterEachShot) {
    auto* gun = Gun<AIAimHitscanGun>();
    gun->_aimSolver = Solver();
    gun->_targetFollower = tw.Create("AimPoint")->AddComponent<LerpFollower>();
    gun->_shotDelay = 0.5f;
    int shots = 0;
    gun->OnShoot.Add(this, [&](Vector3, eng::Quaternion) { ++shots; });
    eng::Log::Capture(true);
    eng::Log::ClearCaptured();
    tw.Step();
    gun->SetTarget(TargetAt({0, 0, 10}));
    EXPECT_EQ(gun->_aimSolver->target.Get(), &gun->_targetFollower->transform()) << "aims at the smoothed point";
    // This gun waits its full delay before the first shot, unlike the projectile gun, which waits
    // half.
    EXPECT_NEAR(TimeUntil([&] { return shots > 0; }, 3), 0.5f, 0.05f);
    EXPECT_TRUE(eng::Log::Contains("AIAimGun shoot"));
    // The 0.65 s in total is longer than the 0.5 s delay, so a gun still holding its target would
    // have had time for a second shot.
    tw.StepSeconds(0.2f + 0.45f);
    EXPECT_FALSE(gun->HasTarget()) << "each shot releases the target";
    EXPECT_EQ(shots, 1);
    // Log capture is global state, so it is switched off for the tests that follow.
    eng::Log::Capture(false);
}

}  // namespace
