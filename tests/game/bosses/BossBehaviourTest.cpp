// The walking boss's states: when patrol turns to rage and back, what the rage throws, what the
// charge's strike and run deal and to whom, which gun takes which target, when javelins fly, and
// the death with its delayed scene reactions. The boss has no agent here: it stands where it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolModule.h"
#include "engine/tween/TweenModule.h"
#include "game/arsenal/AIAimHitscanGun.h"
#include "game/arsenal/PhysicalProjectile.h"
#include "game/arsenal/TweenProjectile.h"
#include "game/bosses/BossBehaviour.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/damage/Health.h"
#include "tests/support/TestWorld.h"

using eng::Vector3;

namespace {

// Holds one world and one boss per test. Make loads the scene with the boss component switched off
// and fetches its pointers; Release switches it on and runs a single step. In between, a test can
// still change the boss's health or mask before any state has started.
struct WalkingBoss : ::testing::Test {
    testing_support::TestWorld tw{7};
    BossBehaviour* boss = nullptr;
    Health* bossHealth = nullptr;

    WalkingBoss() {
        // The freeze flag and the object pool are static, so they outlast a test's world. Both are
        // reset before the modules come in; otherwise a freeze or a pooled object left by an
        // earlier test would leak into this one.
        GlobalFreezer::IsFreezed = false;
        eng::ObjectPool::Clear();
        tw.engine().AddModule<eng::PhysicsModule>();
        tw.engine().AddModule<eng::TweenModule>();
        tw.engine().AddModule<eng::AnimationModule>();
        tw.engine().AddModule<eng::FeedbackModule>();
        tw.engine().AddModule<eng::PoolModule>();
    }
    // A destructor's body runs before the members are destroyed, so the pool is emptied while tw
    // and its objects still exist.
    ~WalkingBoss() override { eng::ObjectPool::Clear(); }

    // The boss at the origin facing +Z (its left is -X), with the shipped clips; `targets` are
    // extra scene objects. The damage mask leaves out the boss's own layer unless told otherwise.
    void Make(const std::string& targets = "", int damageMask = -4097) {
        // -4097 has all bits set except bit 12, and 12 is the layer given to the boss here, so the
        // default mask passes over the boss itself. The mask is spliced into the text as a number,
        // and targets goes straight behind the boss's closing brace, which is why it has to be
        // empty or start with a comma.
        tw.LoadSceneText(R"({"objects":[
          {"id":"boss","name":"Boss","layer":12,"components":[
            {"type":"BossBehaviour","enabled":false,
             "_walkTransition":{"asset":"clips/transitions/BossWalk.json"},
             "_chargeHit":{"asset":"clips/transitions/BossStrike.json"},
             "_heavyAttack":{"asset":"clips/transitions/BossHeavyAttack.json"},
             "_death1":{"asset":"clips/transitions/BossDeath1.json"},
             "_death2":{"asset":"clips/transitions/BossDeath2.json"},
             "_visibleZone":{"ref":"visible"},"_rageZone":{"ref":"rage"},"_chargeHitZone":{"ref":"charge"},
             "_visibleMask":-4097,"_damageMask":)" + std::to_string(damageMask) + R"(,
             "_gunLeft":{"ref":"gunLeft","component":"AIAimHitscanGun"},"_gunRight":{"ref":"gunRight","component":"AIAimHitscanGun"},
             "_projectileSpawns":[{"ref":"throw"}],
             "_javelinProjectile":{"template":"templates/Javelin.json","component":"TweenProjectile"},
             "_projectile":{"template":"templates/BossRock.json","component":"PhysicalProjectile"}},
            {"type":"Health","HP":3000},
            {"type":"BoxCollider","center":[0,1.8,0],"size":[2.2,3.6,1.8]},
            {"type":"AnimationMixer"}],
           "children":[
            {"id":"visible","name":"Visible","position":[0,1,3],"scale":[9,9,9]},
            {"id":"rage","name":"Rage","position":[0,1,0],"scale":[10,10,10]},
            {"id":"charge","name":"Charge","position":[0,1,1.6],"scale":[2.2,2.2,2.2]},
            {"id":"throw","name":"Throw","position":[0,3,1],"rotation":[-35,0,0]},
            {"id":"gunLeft","name":"GunLeft","position":[-1.4,2,0],"components":[{"type":"AIAimHitscanGun","_shotDelay":100}]},
            {"id":"gunRight","name":"GunRight","position":[1.4,2,0],"components":[{"type":"AIAimHitscanGun","_shotDelay":100}]}]})" +
                         targets + "]}");
        // The lookup goes by name, so a test that calls Make more than once has to destroy the
        // previous boss first. Otherwise two objects called Boss would stand in the same world.
        boss = tw.FindInScene("Boss")->GetComponent<BossBehaviour>();
        bossHealth = boss->GetComponent<Health>();
    }
    // Builds one scene object as text, with the leading comma that Make relies on, so several
    // results can simply be joined with +. A position of {-2, 1, 3} is written as
    // [-2.000000,1.000000,3.000000]. The name goes in unescaped and must not contain quotes.
    static std::string Target(const std::string& name, Vector3 at, int hp = 1000, bool combat = true) {
        return ",{\"name\":\"" + name + "\",\"position\":[" + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
               std::to_string(at.z) + "],\"components\":[{\"type\":\"Health\",\"HP\":" + std::to_string(hp) +
               ",\"IsCombat\":" + (combat ? "true" : "false") + "},{\"type\":\"SphereCollider\",\"radius\":0.4}]}";
    }
    // The step after enabling gives the state machine its first frame; the tests expect to find
    // the boss in Patrol, or in Death, right after this call.
    void Release() {
        boss->SetEnabled(true);
        tw.Step();
    }
    // Nothing checks for null here: the named object must exist and carry a Health.
    Health* HealthOf(const std::string& name) { return tw.FindInScene(name)->GetComponent<Health>(); }
    template <class T>
    int Live() {
        std::vector<T*> v;
        tw.world().FindObjectsOfType(v);
        return static_cast<int>(v.size());
    }
};

TEST_F(WalkingBoss, PatrolRagesAfterTenToThirtySecondsAndARageWithNoOneReturnsAtOnce) {
    Make();
    Release();
    ASSERT_TRUE(boss->StateMachine.IsInState<BossBehaviour::Patrol>());
    // Read after the step in Release. From here the value counts down while the boss patrols, so
    // it also tells how much time is left before the rage.
    const float first = boss->SPatrol->rageDelay;
    EXPECT_GE(first, 10.0f);
    EXPECT_LE(first, 30.0f);
    const double start = eng::Time::TimeF();
    double again = -1;
    float previous = first;
    // At sixty steps a second, 1920 steps cover 32 s, two seconds more than the longest delay that
    // can be drawn. If no rage has come by then, the loop ends with again still at -1.
    for (int i = 0; i < 60 * 32 && again < 0; ++i) {
        tw.Step();
        // A patrol only lowers the delay, so a rise from one step to the next means a new one was
        // drawn: the rage began and gave way to a fresh patrol. Watching for the Rage state itself
        // could miss it, because the boss may enter and leave it within one step.
        if (boss->SPatrol->rageDelay > previous) again = eng::Time::TimeF();
        previous = boss->SPatrol->rageDelay;
    }
    ASSERT_GT(again, 0) << "the rage came";
    EXPECT_NEAR(again - start, first, 0.05) << "after the drawn delay";
    EXPECT_TRUE(boss->StateMachine.IsInState<BossBehaviour::Patrol>()) << "nobody but the boss: back at once";
    EXPECT_GE(boss->SPatrol->rageDelay, 10.0f);
}

TEST_F(WalkingBoss, ARageTurnsToATargetThrowsItsVolleyAndEndsWithTheHeavyAttack) {
    // Not a combat target: the rage throws at anyone, the patrol would go for only these.
    Make(Target("Victim", {6, 0.5f, 0}, 100000, false));
    Release();
    eng::Log::Capture(true);
    eng::Log::ClearCaptured();
    // Less than one step's worth of time, so the very next step uses up the delay and starts the
    // rage.
    boss->SPatrol->rageDelay = 0.001f;
    tw.Step();
    ASSERT_TRUE(boss->StateMachine.IsInState<BossBehaviour::Rage>());
    tw.StepSeconds(0.8f);
    // The boss starts out facing +Z, where this component is 0, and the victim stands towards +X.
    // A value above 0.95 means it has turned to within about 18 degrees of that axis.
    EXPECT_GT(boss->transform().Forward().x, 0.95f) << "turned toward the one it saw";
    int thrown = 0;
    for (int i = 0; i < 60 * 3; ++i) {
        tw.Step();
        // The peak is kept rather than the last count, since projectiles may be gone again by the
        // end of the three seconds. It reaches 10 only if the whole volley is alive at the same
        // moment.
        thrown = std::max(thrown, Live<PhysicalProjectile>());
    }
    EXPECT_EQ(thrown, 10) << "the whole volley, each from the pool";
    EXPECT_TRUE(eng::Log::Contains("Exit rage"));
    EXPECT_TRUE(boss->StateMachine.IsInState<BossBehaviour::Patrol>()) << "the heavy attack's end ends the rage";
    eng::Log::Capture(false);
}

TEST_F(WalkingBoss, TheChargeStrikesFifteenHundredOncePerHealthAndTheMaskDecidesAboutItself) {
    struct Case {
        const char* name;
        int mask;
        int bossLoss;
    };
    // The two masks differ only in bit 12, the boss's own layer. With -1 that bit is set, so the
    // boss stands in its own strike and drops from 3000 to 1500.
    for (const Case& c : {Case{"own layer left out", -4097, 0}, Case{"every layer", -1, 1500}}) {
        SCOPED_TRACE(c.name);
        // The victim has two colliders in the zone: one health, one blow.
        Make(Target("Victim", {0, 1, 1.6f}, 10000) + Target("Bystander", {0, 1, 8}, 10000), c.mask);
        // This collider's object has no Health of its own, so a hit on it has to lead to the
        // Victim's. Were both colliders counted, the victim would lose 3000 and end at 7000
        // instead of 8500.
        eng::GameObject* extra = tw.Create("SecondCollider", tw.FindInScene("Victim"));
        extra->AddComponent<eng::SphereCollider>();
        Release();
        // Entering the state directly avoids waiting for the patrol to choose a charge, which is
        // left to chance.
        boss->StateMachine.SetState<BossBehaviour::Charge>();
        // The strike's event falls between the two checks, after 0.4 s and before 0.7 s. The first
        // check therefore sees the run alone and the second sees the blow.
        tw.StepSeconds(0.4f);
        EXPECT_EQ(HealthOf("Victim")->HP, 10000) << "standing still, the run deals int(0 × 20)";
        tw.StepSeconds(0.3f);
        EXPECT_EQ(HealthOf("Victim")->HP, 8500) << "the strike's \"Hit\" event";
        EXPECT_EQ(HealthOf("Bystander")->HP, 10000) << "outside the zone";
        EXPECT_EQ(bossHealth->HP, 3000 - c.bossLoss);
        // A further second runs past the end of the strike. The health must still read 8500
        // afterwards, which shows that the blow is not repeated.
        tw.StepSeconds(1);
        EXPECT_TRUE(boss->StateMachine.IsInState<BossBehaviour::Patrol>()) << "back on patrol after the strike";
        EXPECT_EQ(HealthOf("Victim")->HP, 8500);
        // The second case loads objects with the same names into the same world, so the old ones
        // go first, and the step lets their removal finish before the next lookup by name.
        eng::Destroy(tw.FindInScene("Boss"));
        eng::Destroy(tw.FindInScene("Victim"));
        eng::Destroy(tw.FindInScene("Bystander"));
        tw.Step();
    }
}

TEST_F(WalkingBoss, TheRunDealsTwentyPerUnitOfSpeed) {
    Make(Target("Victim", {0, 1, 1.6f}, 10000));
    Release();
    // The boss has no agent and so no speed of its own; the damage is worked out here for a speed
    // of 3.7 and dealt directly. At 20 per unit that makes 74, and the victim in the charge zone
    // ends at 9926.
    boss->SCharge->SetAreaDamage(static_cast<int>(3.7f * BossBehaviour::kChargeDamagePerSpeed));
    EXPECT_EQ(HealthOf("Victim")->HP, 10000 - 74);
}

TEST_F(WalkingBoss, EachGunTakesTheFirstTargetOnItsSideAndJavelinsNeedBothSides) {
    struct Case {
        const char* name;
        std::string targets;
        // An empty list means that the left gun must have no target, just as a null right does for
        // the other gun.
        std::vector<const char*> left;  // any of these (the scan's order is the physics engine's)
        const char* right;
        bool javelins;
    };
    // The boss faces +Z from the origin, so a negative x is on its left and a positive x on its
    // right. The last case puts a target on the left that is not marked as combat, and both guns
    // must ignore it.
    const Case cases[] = {
        {"two on the left", Target("A", {-2, 1, 3}) + Target("B", {-3, 1, 5}), {"A", "B"}, nullptr, false},
        {"one each side", Target("A", {-2, 1, 3}) + Target("B", {2, 1, 4}), {"A"}, "B", true},
        {"not a combat target", Target("A", {-2, 1, 3}, 1000, false), {}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.targets);
        Release();
        // Puts the rage far beyond the time simulated here, so it cannot interrupt the patrol
        // before its scan.
        boss->SPatrol->rageDelay = 1000;
        boss->SPatrol->mineCastCapacity = 100;  // a throw is sure whenever it may come
        tw.StepSeconds(1.05f);                  // the first scan
        auto* gl = tw.FindInScene("GunLeft")->GetComponent<AIAimHitscanGun>();
        auto* gr = tw.FindInScene("GunRight")->GetComponent<AIAimHitscanGun>();
        if (c.left.empty()) {
            EXPECT_EQ(gl->Target(), nullptr);
        } else {
            bool one = false;
            // Targets are compared by the address of their transform, and a match with one of the
            // listed names is enough.
            for (const char* n : c.left) one = one || gl->Target() == &tw.FindInScene(n)->transform();
            EXPECT_TRUE(one) << "the left gun aims at a target on the left";
        }
        if (boss->StateMachine.IsInState<BossBehaviour::Patrol>()) {  // a 1-in-10 charge skips the right gun
            EXPECT_EQ(gr->Target(), c.right ? &tw.FindInScene(c.right)->transform() : nullptr);
        }
        EXPECT_EQ(Live<TweenProjectile>() > 0, c.javelins);
        // A throw has to spend some of the capacity, so with javelins it must fall below 100.
        // Without them the bound of 101 still admits an untouched 100.
        EXPECT_LT(boss->SPatrol->mineCastCapacity, c.javelins ? 100.0f : 101.0f);
        // Not every case has an A and a B, hence the null check.
        for (const char* n : {"Boss", "A", "B"})
            if (eng::GameObject* o = tw.FindInScene(n)) eng::Destroy(o);
        // Javelins still in flight are destroyed and the pool is emptied; left alone, they would
        // count as thrown in the next case, which may expect none.
        std::vector<TweenProjectile*> flying;
        tw.world().FindObjectsOfType(flying);
        for (TweenProjectile* j : flying) eng::Destroy(&j->gameObject());
        eng::ObjectPool::Clear();
        tw.Step();
    }
}

TEST_F(WalkingBoss, DeathStopsTheBossAndCallsTheSceneReactionsSevenAndAHalfSecondsLater) {
    Make();
    Release();
    int reactions = 0, reports = 0, lastHp = 1;
    // This event belongs to the boss instance and goes with it. OnDamaged below is static and
    // outlives the test, so only that one has to be removed by hand.
    boss->_onDeathEvent.runtime.Add(this, [&] { ++reactions; });
    BossBehaviour::OnDamaged.Add(this, [&](int hp, int) {
        ++reports;
        lastHp = hp;
    });
    bossHealth->ApplyDamage(500);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(lastHp, 2500);
    // No step follows: the kill must put the boss into Death within the call itself.
    bossHealth->Kill();
    EXPECT_TRUE(boss->StateMachine.IsInState<BossBehaviour::Death>());
    // The two spans bracket the delay of 7.5 s: at 7.4 s nothing has been called yet, and at 7.6 s
    // the reactions have come, exactly once.
    tw.StepSeconds(7.4f);
    EXPECT_EQ(reactions, 0);
    tw.StepSeconds(0.2f);
    EXPECT_EQ(reactions, 1);
    // The handler captures local variables by reference, so it must be gone before they leave
    // scope.
    BossBehaviour::OnDamaged.Remove(this);
}

TEST_F(WalkingBoss, AFreezeHoldsTheBossAndItsHealthHandlersUntilTheUnfreeze) {
    Make();
    Release();
    int reports = 0;
    BossBehaviour::OnDamaged.Add(this, [&](int, int) { ++reports; });
    // Freezing switches the component off at once, without a step, and with it the handlers on its
    // health.
    boss->Freeze();
    EXPECT_FALSE(boss->Enabled());
    bossHealth->ApplyDamage(10);
    EXPECT_EQ(reports, 0) << "not following its health while frozen";
    const float delay = boss->SPatrol->rageDelay;
    tw.StepSeconds(1);
    EXPECT_FLOAT_EQ(boss->SPatrol->rageDelay, delay) << "no state runs";
    boss->Unfreeze();
    // The count ends at 1 and not 2: the damage dealt during the freeze is not reported
    // afterwards, while the first hit after it is.
    bossHealth->ApplyDamage(10);
    EXPECT_EQ(reports, 1);
    BossBehaviour::OnDamaged.Remove(this);
}

TEST_F(WalkingBoss, ABossKilledBeforeItsReleaseComesOutDead) {
    Make();
    // The boss component is still disabled here and is not following its health, so it must notice
    // on being enabled that the health is already dead.
    bossHealth->Kill();
    Release();
    EXPECT_TRUE(boss->StateMachine.IsInState<BossBehaviour::Death>());
}

}  // namespace
