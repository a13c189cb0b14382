// The arena boss's fight: the opening attack's timings, the cycle through the stations, return
// fire while waiting, the trash volleys, the death with its analytics and head, and the revival
// when the player walks out of the arena. The boss has no agent here, so every walk ends at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FeedbackModule.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolModule.h"
#include "engine/tween/TweenModule.h"
#include "game/arsenal/AIAimProjectileGun.h"
#include "game/bosses/ArenaEntrance.h"
#include "game/bosses/BigBossBehaviour.h"
#include "game/bosses/BossEventsStatic.h"
#include "game/bosses/PlayZoneArena.h"
#include "game/bosses/RectangleCoordinates.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/damage/Health.h"
#include "game/core/world/PlayZone.h"
#include "game/player/UserControlThirdPerson.h"
#include "tests/support/TestWorld.h"

using eng::Vector3;
using Boss = BigBossBehaviour;

namespace {

// A world with an arena scene around one boss. The constructor adds the modules and clears shared
// state, Make loads the scene, and the pointers stay null until it has run. Tests then either let
// the fight run or put the state machine straight into the state they want to time.
struct ArenaBoss : ::testing::Test {
    testing_support::TestWorld tw{11};
    Boss* boss = nullptr;
    Health* health = nullptr;
    AIAimProjectileGun* gun = nullptr;
    int shots = 0;

    ArenaBoss() {
        // The freeze flag and the pool are static, so whatever an earlier test left in them is
        // cleared before the scene is loaded.
        GlobalFreezer::IsFreezed = false;
        eng::ObjectPool::Clear();
        tw.engine().AddModule<eng::PhysicsModule>();
        tw.engine().AddModule<eng::TweenModule>();
        tw.engine().AddModule<eng::FeedbackModule>();
        tw.engine().AddModule<eng::PoolModule>();
        // The analytics event and the waiting message are checked through the log, so its lines
        // are captured from here on.
        eng::Log::Capture(true);
        eng::Log::ClearCaptured();
    }
    ~ArenaBoss() override {
        eng::Log::Capture(false);
        eng::ObjectPool::Clear();
    }

    // Kept out of the constructor so that a test can choose the length of the aimed attack. With
    // the default of zero that attack is over on the next frame.
    void Make(float defaultDuration = 0) {
        // The order of _movingTargets matters to the tests: index 0 is home, 1 and 2 are the side
        // stations. The gun's _shotDelay of 1 gives one shot a second, and the lasers' only step
        // waits 20 s, so the feedback cannot finish by itself within the 17 s of that attack.
        tw.LoadSceneText(R"({"objects":[
          {"id":"player","name":"Player","position":[20,1,-22],"components":[{"type":"UserControlThirdPerson"}]},
          {"id":"home","name":"Home","position":[20,0,-27]},
          {"id":"side1","name":"Side1","position":[14,0,-25]},
          {"id":"side2","name":"Side2","position":[26,0,-25]},
          {"id":"center","name":"Center","position":[20,0,-24]},
          {"id":"centerUp","name":"CenterUp","position":[20,4,-24]},
          {"id":"trash","name":"Trash","position":[20,0,-23],"components":[{"type":"RectangleCoordinates","_halfSides":[6,2]}]},
          {"id":"lasers","name":"Lasers","components":[{"type":"FeedbackPlayer","Steps":[
            {"Kind":"SetActive","Target":{"ref":"trash"},"Active":true,"Delay":20}]}]},
          {"id":"zone","name":"Zone","components":[{"type":"PlayZone"},
            {"type":"PlayZoneArena","_bossHealth":{"ref":"boss","component":"Health"},"_playZone":{"ref":"zone","component":"PlayZone"}}]},
          {"id":"boss","name":"Boss","position":[20,0,-27],"components":[
            {"type":"BigBossBehaviour","_analyticsId":"ArenaBoss",
             "_headBody":{"ref":"head","component":"Rigidbody"},"_botRagdoll":{"ref":"boss","component":"BotRagdoll"},
             "_arenaCenter":{"ref":"center"},"_arenaCenterUp":{"ref":"centerUp"},
             "_gun":{"ref":"gun","component":"AIAimProjectileGun"},
             "_movingTargets":[{"ref":"home"},{"ref":"side1"},{"ref":"side2"}],
             "_spawnBounds":{"ref":"trash","component":"RectangleCoordinates"},
             "_lasersPlayer":{"ref":"lasers","component":"FeedbackPlayer"},
             "_defaultAttackDuration":)" + std::to_string(defaultDuration) + R"(},
            {"type":"Health","HP":5000},{"type":"BotRagdoll"}],
           "children":[
            {"id":"leg","name":"Leg","position":[0,1,0],"components":[
              {"type":"Rigidbody","isKinematic":true,"useGravity":false},{"type":"BoxCollider"},
              {"type":"BotRagdollPart","_rigidbody":{"ref":"leg","component":"Rigidbody"},"_collider":{"ref":"leg","component":"BoxCollider"}}]},
            {"id":"head","name":"Head","position":[0,5,0],"components":[
              {"type":"Rigidbody","isKinematic":true,"useGravity":false},{"type":"SphereCollider","radius":0.5}]},
            {"id":"gun","name":"Gun","position":[1,3,0],"components":[{"type":"AIAimProjectileGun","_shotDelay":1}]}]}]})");
        boss = tw.FindInScene("Boss")->GetComponent<Boss>();
        health = boss->GetComponent<Health>();
        gun = tw.FindInScene("Gun")->GetComponent<AIAimProjectileGun>();
        // Shots are counted at the gun's own event, so the tests need not follow any projectile.
        gun->OnShoot.Add(this, [this](Vector3, eng::Quaternion) { ++shots; });
        tw.Step();
    }
    template <class S>
    bool In() const {
        return boss->StateMachine.IsInState<S>();
    }
    // Steps until the boss is in S or the time runs out; the seconds it took, or -1.
    template <class S>
    double StepUntil(float seconds) {
        // The state is checked before each step, so a boss already in S gives 0, and once more
        // after the loop, for a state entered by the last step. Callers test for 0 or more, since
        // -1 means the time ran out.
        const double start = eng::Time::TimeF();
        while (eng::Time::TimeF() - start < seconds) {
            if (In<S>()) return eng::Time::TimeF() - start;
            tw.Step();
        }
        return In<S>() ? eng::Time::TimeF() - start : -1;
    }
};

TEST_F(ArenaBoss, TheOpeningAttackFiresFromSixSecondsAndEndsAtFifteenAtASideStation) {
    Make();
    ASSERT_TRUE(In<Boss::Waiting>());
    Health* announced = nullptr;
    // The event is static and the lambda writes to a local variable, so the listener has to be
    // removed before this test returns.
    BossEventsStatic::OnActivateBoss.Add(this, [&](Health* h) { announced = h; });
    // Half a second puts the request between two of the boss's checks. The state must therefore
    // still be Waiting right after StartFight, and change within the 1.1 s allowed below.
    tw.StepSeconds(0.5f);
    boss->StartFight();
    EXPECT_EQ(announced, health) << "the boss bar is told at once";
    BossEventsStatic::OnActivateBoss.Remove(this);
    EXPECT_TRUE(In<Boss::Waiting>()) << "the request waits for the next check";
    ASSERT_GE(StepUntil<Boss::StartAttack>(1.1f), 0.0) << "taken up within a second";
    EXPECT_TRUE(eng::Log::Contains("Waiting to start"));

    // The waits add up from the start of the attack: 5.8 s without fire, firing at 6.2 s, still
    // attacking at 14.2 s, and walking by 15.2 s at the latest.
    tw.StepSeconds(5.8f);
    EXPECT_FALSE(gun->IsAutoFire);
    EXPECT_EQ(shots, 0) << "no fire before six seconds";
    tw.StepSeconds(0.4f);
    EXPECT_TRUE(gun->IsAutoFire);
    tw.StepSeconds(8.0f);
    // Firing from 6 s to 14.2 s leaves room for about eight shots. Seven are asked for, so the
    // exact moment of the first one does not matter.
    EXPECT_GE(shots, 7) << "one shot a second while it fires";
    EXPECT_TRUE(In<Boss::StartAttack>());
    ASSERT_GE(StepUntil<Boss::Movement>(1.0f), 0.0) << "over after fifteen seconds";
    EXPECT_FALSE(gun->IsAutoFire);
    // Index 0 is home, so the opening attack must send the boss to one of the two sides.
    EXPECT_TRUE(boss->movingTargetIndex == 1 || boss->movingTargetIndex == 2);
}

TEST_F(ArenaBoss, EachStationLeadsToItsOwnAttacks) {
    Make(100);  // an aimed attack long enough to be seen
    // From a side station: an aimed attack or trash; from home: aimed or (mostly) lasers.
    for (int home = 0; home < 2; ++home) {
        // Collects the type of each state the boss goes into from this kind of station, so the
        // comparison below finds a missing attack as well as a foreign one.
        std::set<std::type_index> seen;
        int lasers = 0, total = 0;
        for (int i = 0; i < 80; ++i) {
            // Side runs alternate between 1 and 2. The index is set before Movement is entered, so
            // the boss arrives at the station the round is meant to test.
            boss->movingTargetIndex = home ? 0 : 1 + i % 2;
            boss->StateMachine.SetState<Boss::Movement>();
            tw.StepSeconds(4.05f);
            ASSERT_FALSE(In<Boss::Movement>()) << "no agent: it arrives once the walk has started";
            const eng::fsm::IState& state = *boss->StateMachine.CurrentState();
            // typeid on a reference to the base gives the type of the actual state object, which
            // is what tells the attacks apart.
            seen.insert(std::type_index(typeid(state)));
            lasers += In<Boss::LasersAttack>();
            ++total;
        }
        if (home) {
            // The sets must be equal, so both attacks have to turn up. With a one in four chance
            // for the rarer one, missing it in 80 rounds has a chance of about one in ten billion.
            EXPECT_EQ(seen, (std::set<std::type_index>{typeid(Boss::DefaultAttack), typeid(Boss::LasersAttack)}));
            // The band runs from 0.60 to 0.90, which is 48 to 72 laser attacks where 60 are
            // expected, about three standard deviations to each side.
            EXPECT_NEAR(static_cast<double>(lasers) / total, 0.75, 0.15);
        } else {
            EXPECT_EQ(seen, (std::set<std::type_index>{typeid(Boss::DefaultAttack), typeid(Boss::SpawnTrash)}));
        }
    }
}

TEST_F(ArenaBoss, AnAimedAttackOfNoLengthEndsOnTheNextFrame) {
    Make();
    boss->StateMachine.SetState<Boss::DefaultAttack>();
    // The target is set on entering the state, before any frame has passed.
    EXPECT_TRUE(gun->HasTarget());
    tw.Step();
    EXPECT_TRUE(In<Boss::Movement>());
    EXPECT_FALSE(gun->HasTarget() && gun->IsAutoFire);
}

TEST_F(ArenaBoss, AnAimedAttackFiresAfterTwoSecondsUntilItsTimeIsOver) {
    Make(5);
    boss->StateMachine.SetState<Boss::DefaultAttack>();
    // The times count from entering the attack: no fire at 1.9 s, fire at 2.1 s, over at 5.1 s.
    // The two seconds of aiming are thus part of the five given to Make and leave about three for
    // shooting.
    tw.StepSeconds(1.9f);
    EXPECT_FALSE(gun->IsAutoFire);
    tw.StepSeconds(0.2f);
    EXPECT_TRUE(gun->IsAutoFire);
    tw.StepSeconds(3.0f);
    EXPECT_TRUE(In<Boss::Movement>());
    EXPECT_FALSE(gun->IsAutoFire);
    EXPECT_FALSE(gun->HasTarget());
}

TEST_F(ArenaBoss, HitsWhileWaitingHealFullyAndStartOneReturnFireAtATime) {
    Make();
    // Less than the 5000 hit points, so the boss survives and the heal can be seen. A lethal hit
    // in the same state kills it, as the death test shows.
    health->ApplyDamage(1000);
    EXPECT_EQ(health->HP, 5000);
    EXPECT_TRUE(boss->SWaiting->ReturnFireRunning());
    EXPECT_TRUE(gun->HasTarget()) << "aims at the player";
    tw.StepSeconds(1.9f);
    EXPECT_FALSE(gun->IsAutoFire);
    // This hit comes 1.9 s into the aiming. If it started the return fire anew, the gun would
    // still be silent at the check 0.2 s later.
    health->ApplyDamage(10);  // no second return fire
    tw.StepSeconds(0.2f);
    EXPECT_TRUE(gun->IsAutoFire);
    // Two seconds of aiming and ten of firing end at about 12 s: the gun still fires at 11.8 s and
    // has stopped after the next wait.
    tw.StepSeconds(9.7f);
    EXPECT_TRUE(gun->IsAutoFire) << "fires for ten seconds";
    tw.StepSeconds(0.2f);
    EXPECT_FALSE(gun->IsAutoFire);
    EXPECT_FALSE(boss->SWaiting->ReturnFireRunning());
    EXPECT_GE(shots, 9);
    health->ApplyDamage(10);
    EXPECT_TRUE(boss->SWaiting->ReturnFireRunning()) << "a hit after the end starts it again";
    EXPECT_TRUE(In<Boss::Waiting>());
}

TEST_F(ArenaBoss, ATrashVolleyShootsItsCountAtTheCentreThenWalksOn) {
    Make();
    boss->StateMachine.SetState<Boss::SpawnTrash>();
    // Counted from the start of the volley: no shot at 0.9 s, both out by 3.1 s, still in the
    // state at 17.1 s and walking by 18.3 s. The long wait after the second shot must not add a
    // third.
    tw.StepSeconds(0.9f);
    EXPECT_EQ(shots, 0);
    tw.StepSeconds(2.2f);
    EXPECT_EQ(shots, 2) << "two projectiles, a second apart";
    tw.StepSeconds(14.0f);
    EXPECT_TRUE(In<Boss::SpawnTrash>());
    tw.StepSeconds(1.2f);
    EXPECT_TRUE(In<Boss::Movement>());
    EXPECT_EQ(shots, 2);
}

// The rectangle has half sides 6 and 2 and is turned by 90 degrees around y, so they swap in the
// world: x stays within 20 ± 2, which is 18 to 22, and z within -24 ± 6, which is -30 to -18.
TEST(RectangleCoordinatesTest, PointsStayInsideTheRectangleAsPlacedByItsTransform) {
    testing_support::TestWorld tw{3};
    tw.LoadSceneText(R"({"objects":[{"id":"r","name":"R","position":[20,1,-24],"rotation":[0,90,0],
        "components":[{"type":"RectangleCoordinates","_halfSides":[6,2]}]}]})");
    auto* r = tw.FindInScene("R")->GetComponent<RectangleCoordinates>();
    // The limits start far outside the rectangle and on the wrong side, so the first point
    // replaces all four.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (int i = 0; i < 400; ++i) {
        const Vector3 p = r->GetRandomPoint();
        EXPECT_NEAR(p.y, 1.0f, 1e-4f);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    // Turned a quarter: the long side runs along world z.
    EXPECT_GE(minX, 18 - 1e-3f);
    EXPECT_LE(maxX, 22 + 1e-3f);
    EXPECT_GE(minZ, -30 - 1e-3f);
    EXPECT_LE(maxZ, -18 + 1e-3f);
    EXPECT_LT(maxZ - minZ, 12.01f);
    // Staying inside would also hold for a single repeated point. With 400 points the range must
    // cover more than 10 of the 12 units.
    EXPECT_GT(maxZ - minZ, 10.0f) << "spread over the whole length";
}

TEST_F(ArenaBoss, DeathSendsItsEventDropsTheHeadAndTheArenaRevivesItWhenLeft) {
    Make();
    PlayZone* zone = tw.FindInScene("Zone")->GetComponent<PlayZone>();
    zone->Open();
    zone->Enter();
    zone->Exit();  // leaving while it lives changes nothing
    EXPECT_TRUE(zone->IsOpened());
    // Exactly the full hit points, which is enough to kill.
    health->ApplyDamage(5000);  // a lethal hit while waiting: no heal
    EXPECT_TRUE(health->IsDead);
    EXPECT_TRUE(In<Boss::Death>());
    // The event's name is the boss's _analyticsId with _Death added, and it is read from the
    // captured log.
    EXPECT_TRUE(eng::Log::Contains("<color=green>Analytics: ArenaBoss_Death</color>"));
    EXPECT_FALSE(boss->Enabled());
    EXPECT_FALSE(gun->Enabled());
    auto* head = tw.FindInScene("Head")->GetComponent<eng::Rigidbody>();
    EXPECT_FALSE(head->IsKinematic());
    // The head leaves the boss's hierarchy so that it can fly by itself, and the revival has to
    // hang it back.
    EXPECT_EQ(head->transform().Parent(), nullptr);
    const Vector3 v = head->Velocity();
    EXPECT_GT(eng::Magnitude(v), 9.0f);
    // The boss stands at z -27 and the arena centre is at z -24, so a throw toward the centre has
    // a positive z.
    EXPECT_GT(v.z, 0.0f) << "toward the arena centre";

    auto* leg = tw.FindInScene("Leg")->GetComponent<eng::Rigidbody>();
    EXPECT_FALSE(leg->IsKinematic()) << "the body falls as a ragdoll";
    tw.StepSeconds(2);
    EXPECT_TRUE(In<Boss::Death>()) << "stays down";
    // The leg began at a local height of 1 and nothing but physics moves it now, so a lower value
    // shows that its body really was released.
    EXPECT_LT(leg->transform().LocalPosition().y, 0.9f) << "the leg fell";
    // The same enter and exit as before, but now with the boss dead: this time leaving closes the
    // zone and brings the boss back.
    zone->Enter();
    zone->Exit();
    EXPECT_FALSE(health->IsDead);
    EXPECT_EQ(health->HP, 5000);
    EXPECT_TRUE(In<Boss::Waiting>());
    EXPECT_FALSE(zone->IsOpened());
    EXPECT_TRUE(head->IsKinematic());
    EXPECT_EQ(head->transform().Parent(), &boss->transform());
    // The head must return to its old local place, not just to its parent, or it would hang
    // wherever it had landed.
    EXPECT_NEAR(head->transform().LocalPosition().y, 5.0f, 1e-4f);
    EXPECT_TRUE(leg->IsKinematic());
    EXPECT_NEAR(eng::Distance(leg->transform().LocalPosition(), Vector3(0, 1, 0)), 0.0f, 1e-4f) << "stands up whole";
    EXPECT_TRUE(boss->Enabled());
    EXPECT_TRUE(gun->Enabled());

    // Without this the line from the first death would still be in the capture, and the check
    // below would pass even if the second one sent nothing.
    eng::Log::ClearCaptured();
    health->ApplyDamage(5000);
    EXPECT_TRUE(eng::Log::Contains("<color=green>Analytics: ArenaBoss_Death</color>")) << "every death reports";
}

// Freezing disables the boss and pauses the lasers, yet the attack's own wait keeps running, so
// the boss can move on while it is still frozen.
TEST_F(ArenaBoss, AFreezeDuringTheLasersPausesThemButNotTheirFifteenSeconds) {
    Make();
    auto* lasers = tw.FindInScene("Lasers")->GetComponent<eng::FeedbackPlayer>();
    boss->StateMachine.SetState<Boss::LasersAttack>();
    tw.StepSeconds(1.9f);
    EXPECT_FALSE(lasers->IsPlaying());
    tw.StepSeconds(0.2f);
    ASSERT_TRUE(lasers->IsPlaying()) << "the lasers start two seconds in";
    // A freeze has two parts, a flag that can be read at any time and an event for those who react
    // at once. The flag is set before the event is raised, so a listener that reads it finds the
    // new value.
    GlobalFreezer::IsFreezed = true;
    GlobalFreezer::OnFreeze.Raise();
    EXPECT_TRUE(lasers->IsPaused());
    EXPECT_FALSE(boss->Enabled());
    // The attack is now 16.8 s old, just short of its 2 s lead plus 15 s of lasers. The 0.3 s
    // below take it past 17.
    tw.StepSeconds(14.7f);
    EXPECT_TRUE(In<Boss::LasersAttack>());
    EXPECT_TRUE(lasers->IsPaused());
    tw.StepSeconds(0.3f);
    EXPECT_TRUE(In<Boss::Movement>()) << "the wait ran on through the freeze: 17 s in all";
    EXPECT_TRUE(boss->movingTargetIndex == 1 || boss->movingTargetIndex == 2);
    GlobalFreezer::IsFreezed = false;
    GlobalFreezer::OnUnfreeze.Raise();
    EXPECT_TRUE(boss->Enabled());
    // Out of the lasers: a later freeze leaves the feedback alone.
    lasers->Resume();
    // The flag stays false here and only the event is raised. The boss is in another state by now,
    // so its reaction must not touch the feedback.
    GlobalFreezer::OnFreeze.Raise();
    EXPECT_FALSE(lasers->IsPaused());
    GlobalFreezer::OnUnfreeze.Raise();
}

TEST(ArenaBossWalk, AStartRequestWhileWalkingHomeIsTakenUpOnArrival) {
    testing_support::TestWorld tw{9};
    tw.engine().AddModule<eng::PhysicsModule>();
    tw.engine().AddModule<eng::TweenModule>();
    tw.engine().AddModule<eng::NavigationModule>();
    eng::Scene* scene = tw.LoadSceneText(R"({"objects":[
      {"name":"Ground","position":[0,-0.5,0],"scale":[40,1,40],"components":[{"type":"BoxCollider"}]},
      {"id":"home","name":"Home","position":[0,0,-10]},
      {"id":"center","name":"Center","position":[0,0,0]},
      {"name":"Boss","position":[0,0,5],"components":[
        {"type":"BigBossBehaviour","_walkSpeed":4,"_arenaCenter":{"ref":"center"},"_movingTargets":[{"ref":"home"}]},
        {"type":"Health","HP":100},
        {"type":"NavMeshAgent","speed":4,"acceleration":20,"stoppingDistance":0.5,"radius":0.5,"height":2}]}]})");
    // Raised by hand after loading, and before the agent is used, since the boss cannot walk home
    // without a mesh.
    tw.world().OnSceneLoaded.Raise(*scene);  // the navigation mesh bakes
    auto* boss = tw.FindInScene("Boss")->GetComponent<BigBossBehaviour>();
    // The agent was created before there was a mesh, so it is put onto the finished one at the
    // place where the boss stands.
    boss->Agent()->Warp(boss->transform().Position());
    tw.StepSeconds(1.5f);
    ASSERT_TRUE(boss->StateMachine.IsInState<BigBossBehaviour::Waiting>());
    // The boss starts 15 units from home and walks at 4 a second, so after 1.5 s it should have
    // about 9 or a little more to go. The bounds of 6 and 14 show that it has set out but not
    // arrived.
    const float away = eng::Distance(boss->transform().Position(), Vector3(0, 0, -10));
    ASSERT_GT(away, 6.0f) << "still on its way home";
    ASSERT_LT(away, 14.0f) << "on the move";
    boss->StartFight();
    float atStart = -1;
    // Runs for at most 480 steps and stops at the first one that finds the opening attack. Until
    // then atStart stays at -1, which the assertion below takes as never started.
    for (int i = 0; i < 60 * 8 && atStart < 0; ++i) {
        tw.Step();
        if (boss->StateMachine.IsInState<BigBossBehaviour::StartAttack>())
            atStart = eng::Distance(boss->transform().Position(), Vector3(0, 0, -10));
    }
    ASSERT_GE(atStart, 0.0f) << "the fight started once home";
    // The agent stops 0.5 units short of its goal, so a distance under 1 counts as being home.
    EXPECT_LT(atStart, 1.0f) << "not before it arrived";
}

// A Health component serves as the counter: an entry takes 1 point and an exit 10, so the points
// lost show both numbers at once. A loss of 12, for example, means two entries and one exit.
TEST(ArenaEntranceTest, RaisesEnterAndExitOncePerCrossingAndExitWhenThePlayerIsGone) {
    testing_support::TestWorld tw{5};
    tw.LoadSceneText(R"({"objects":[
      {"id":"player","name":"Player","position":[0,1,10],"components":[{"type":"UserControlThirdPerson"}]},
      {"id":"log","name":"Log","components":[{"type":"Health","HP":100}]},
      {"name":"Entrance","position":[16,1.5,-24],"components":[{"type":"ArenaEntrance","_halfSize":[3.6,1.5,3.6],
        "_onEnter":[{"target":{"ref":"log","component":"Health"},"op":"ApplyDamage","arg":1}],
        "_onExit":[{"target":{"ref":"log","component":"Health"},"op":"ApplyDamage","arg":10}]}]}]})");
    Health* log = tw.FindInScene("Log")->GetComponent<Health>();
    eng::Transform& player = tw.FindInScene("Player")->transform();
    // Where the body goes, and the hit points taken so far (1 per entry, 10 per exit).
    const struct {
        Vector3 at;
        int taken;
    } path[] = {
        {{0, 1, 10}, 0},       {{16, 0.5f, -24}, 1}, {{19.5f, 0.5f, -27}, 1},  // in, still in at a corner
        {{16, 3.5f, -24}, 11},                                                 // above the box is out
        {{16, 0.5f, -24}, 12}, {{14.5f, 0.5f, -19}, 22},                       // in, out through the gate
    };
    // The box around (16, 1.5, -24) spans x 12.4 to 19.6, y 0 to 3 and z -27.6 to -20.4. So (19.5,
    // 0.5, -27) is still inside, while a height of 3.5 or a z of -19 is outside.
    for (const auto& step : path) {
        player.SetPosition(step.at);
        tw.Step(2);
        EXPECT_EQ(100 - log->HP, step.taken) << step.at.x << ", " << step.at.y << ", " << step.at.z;
    }
    player.SetPosition({16, 0.5f, -24});
    tw.Step(2);
    // Destroyed while inside, so the exit cannot come from a movement: one more entry and one more
    // exit take the 22 to 33. The player reference must not be used after this.
    eng::Destroy(&player.gameObject());
    tw.Step(2);
    EXPECT_EQ(100 - log->HP, 33) << "a player gone from the arena has left it";
}

TEST_F(ArenaBoss, AFreezeKeepsTheDeadBossDown) {
    Make();
    health->ApplyDamage(5000);
    // Called directly and not through the global event. For a living boss the unfreeze switches it
    // back on, and here it must leave both the boss and its gun off.
    boss->Freeze();
    boss->Unfreeze();
    EXPECT_TRUE(In<Boss::Death>());
    EXPECT_FALSE(boss->Enabled());
    EXPECT_FALSE(gun->Enabled());
}

}  // namespace
