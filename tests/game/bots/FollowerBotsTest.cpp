// The plague and spider followers on a bare floor with a stand-in player: following and its
// distance, the friendship clock, who a friend and a hostile follower attack, the way home, the
// patrol loop, the befriending hooks, the freeze and the spider's last blast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "game/GameModules.h"
#include "game/bots/AttentionPoints.h"
#include "game/bots/BotHealth.h"
#include "game/bots/PlagueBotBehaviour.h"
#include "game/bots/SetPlagueFriendly.h"
#include "game/bots/SetSpiderFriendly.h"
#include "game/bots/SpiderBotBehaviour.h"
#include "game/core/GlobalFreezer.h"
#include "tests/support/TestWorld.h"

using eng::Vector3;

namespace {

// Leaves height out, because the player's body sits at 1 m and the hostile box at 0.5 m while the
// patrol points are on the floor.
float Flat(Vector3 a, Vector3 b) { return eng::Distance(Vector3{a.x, 0, a.z}, Vector3{b.x, 0, b.z}); }

// A 80 x 80 floor; the stand-in player at the origin facing +Z; the plague follower at its home
// (10, 0, 10), the spider at its home (14, 0, 10) with two more patrol points; a hostile box with
// 100000 hit points at (0, 0.5, 30).
struct FollowerRig : ::testing::Test {
    testing_support::TestWorld tw{3};
    PlagueBotBehaviour* plague = nullptr;
    SpiderBotBehaviour* spider = nullptr;
    eng::Transform* player = nullptr;
    Health* playerHealth = nullptr;
    eng::GameObject* hostile = nullptr;
    Health* hostileHealth = nullptr;
    int friended = 0, unfriended = 0;

    // The pools, the freeze flag and the two friendship events are static and outlast a test. The
    // first two are reset before the modules go in, and the counters are hooked up before the
    // scene exists so that they miss nothing.
    FollowerRig() {
        eng::ObjectPool::Clear();
        GlobalFreezer::IsFreezed = false;
        InstallGameModules(tw.engine(), false);
        FollowerBotBehaviour::OnFriended.Add(this, [this](FollowerBotBehaviour*) { ++friended; });
        FollowerBotBehaviour::OnUnfriended.Add(this, [this](FollowerBotBehaviour*) { ++unfriended; });
        eng::Scene* s = tw.LoadSceneText(R"({"objects":[
          {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[80,1,80]}]},
          {"name":"Player","components":[{"type":"Health","HP":1000}],"children":[
            {"name":"Body","position":[0,1,0],"components":[{"type":"Rigidbody","isKinematic":true,"useGravity":false},
              {"type":"CapsuleCollider","radius":0.3,"height":1.8},{"type":"CharacterPuppet"}]}]},
          {"name":"AttentionPoints","components":[{"type":"AttentionPoints"}],"children":[
            {"name":"Point","position":[-20,0,-20]},
            {"name":"PlagueHome","position":[10,0,10],"components":[{"type":"PlagueBotPatrolPoint"}]},
            {"name":"SpiderHome","position":[14,0,10],"components":[{"type":"SpiderBotPatrolPoint"}]},
            {"name":"SpiderPatrol","position":[14,0,22],"components":[{"type":"SpiderBotPatrolPoint"}]},
            {"name":"SpiderPatrol","position":[24,0,10],"components":[{"type":"SpiderBotPatrolPoint"}]}]},
          {"instance":"templates/PlagueBot.json","name":"PlagueBot","position":[10,0,10]},
          {"instance":"templates/SpiderBot.json","name":"SpiderBot","position":[14,0,10]},
          {"name":"Hostile","position":[0,0.5,30],"components":[{"type":"Rigidbody","isKinematic":true,"useGravity":false},
            {"type":"BoxCollider"},{"type":"Health","HP":100000}]},
          {"name":"Hooks","components":[{"type":"SetPlagueFriendly","_friendlyTime":60},{"type":"SetSpiderFriendly","_friendlyTime":60}]}
        ]})");
        // Raised by hand once all the objects are loaded, and before the tests look any of them
        // up.
        tw.world().OnSceneLoaded.Raise(*s);
        plague = tw.FindInScene("PlagueBot")->GetComponent<PlagueBotBehaviour>();
        spider = tw.FindInScene("SpiderBot")->GetComponent<SpiderBotBehaviour>();
        // The player's transform is that of its moving body, a child, whereas its health sits on
        // the parent. A follower that turns on the player is expected to target the body.
        player = &tw.FindInScene("Body")->transform();
        playerHealth = tw.FindInScene("Player")->GetComponent<Health>();
        hostile = tw.FindInScene("Hostile");
        hostileHealth = hostile->GetComponent<Health>();
        tw.Step(2);
    }
    // The listeners capture this fixture, so they must come off the static events before it is
    // gone.
    ~FollowerRig() override {
        FollowerBotBehaviour::OnFriended.Remove(this);
        FollowerBotBehaviour::OnUnfriended.Remove(this);
        eng::ObjectPool::Clear();
        GlobalFreezer::IsFreezed = false;
    }
    // The player moves, as its body walks.
    void MovePlayer(Vector3 to) { player->SetPosition(to + Vector3{0, 1, 0}); }
};

TEST_F(FollowerRig, TheAttentionPointsKeepTheFollowersPointsApartFromTheWanderPoints) {
    AttentionPoints* points = AttentionPoints::Navigation.Get();
    ASSERT_NE(points, nullptr);
    // Five children go in: the plain point lands here, and the four that carry a patrol component
    // go to their follower's list.
    ASSERT_EQ(points->Points.size(), 1u) << "humanoids never wander to a follower's home";
    ASSERT_EQ(points->PlaguePatrol.size(), 1u);
    ASSERT_EQ(points->SpiderPatrol.size(), 3u);
    EXPECT_EQ(Flat(points->PlaguePatrol[0]->Position(), {10, 0, 10}), 0);
    // In child order: the first is home.
    const Vector3 spider[] = {{14, 0, 10}, {14, 0, 22}, {24, 0, 10}};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Flat(points->SpiderPatrol[i]->Position(), spider[i]), 0) << i;
}

TEST_F(FollowerRig, AFriendIsWarpedBehindThePlayerAndKeepsWithinSevenMetresAsItMoves) {
    plague->SetFriendly(300);
    EXPECT_TRUE(plague->IsBefriended);
    EXPECT_EQ(plague->CurrentState, FollowerStates::FollowPlayer);
    EXPECT_EQ(friended, 1);
    // Checked without a step in between, so the follower must be moved there at once and not walk.
    // The player faces +Z, which puts behind at negative z.
    EXPECT_LT(Flat(plague->transform().Position(), {0, 0, -3}), 0.3f) << "3 m behind the player";
    tw.StepSeconds(2);
    EXPECT_LT(Flat(plague->transform().Position(), {0, 0, -3}), 0.3f) << "within 7 m it stands";
    // Each leg takes the player at least 20 m away, well past 7 m, so the follower has to set off
    // anew each time.
    for (const Vector3 to : {Vector3{0, 0, 20}, Vector3{-20, 0, 20}, Vector3{-20, 0, -10}}) {
        MovePlayer(to);
        tw.StepSeconds(8);
        const float d = Flat(plague->transform().Position(), to);
        EXPECT_LE(d, 7.2f) << to.x << "," << to.z;
        EXPECT_GT(d, 4.5f) << "it stops once within 7 m, coasting a little";
    }
}

TEST_F(FollowerRig, TheFriendshipLastsItsTimeInFollowPlayerFramesOnly) {
    // The clock is followed to either side of 10 s: 5 s before the fight and 4.8 s after it make
    // 9.8 s, still a friend, and 0.4 s more make 10.2 s. If the 20 s of fighting counted, the
    // friendship would be over before the target is destroyed.
    spider->SetFriendly(10);
    tw.StepSeconds(5);
    spider->SetAgression(&hostile->transform());
    EXPECT_EQ(spider->CurrentState, FollowerStates::Agress);
    tw.StepSeconds(20);
    EXPECT_TRUE(spider->IsBefriended) << "time in Agress does not count";
    eng::Destroy(hostile);
    tw.Step(2);
    EXPECT_EQ(spider->CurrentState, FollowerStates::FollowPlayer) << "a friend whose target is gone follows again";
    tw.StepSeconds(4.8f);
    EXPECT_TRUE(spider->IsBefriended);
    tw.StepSeconds(0.4f);
    EXPECT_FALSE(spider->IsBefriended);
    EXPECT_EQ(spider->CurrentState, FollowerStates::Patrol);
    EXPECT_EQ(unfriended, 1);
}

TEST_F(FollowerRig, AFriendShootsWhatThePlayerHitsButNotItselfAndStopsWhenItDies) {
    struct Case {
        const char* name;
        int least, most;  // blasts on the target in 10 s at range
    };
    // Rockets every 2 to 2.5 s, javelins every 0.5 to 1 s.
    for (const Case c : {Case{"PlagueBot", 4, 5}, Case{"SpiderBot", 10, 20}}) {
        SCOPED_TRACE(c.name);
        auto* f = tw.FindInScene(c.name)->GetComponent<FollowerBotBehaviour>();
        // The long friendship outlasts the whole case, so it cannot run out during the count.
        f->SetFriendly(300);
        // The player hits the friend itself: no target.
        Health::OnPlayerHitMe.Raise(&f->transform(), f->BotHealth.Get());
        EXPECT_EQ(f->FriendlyShootTarget(), nullptr);
        Health::OnPlayerHitMe.Raise(&hostile->transform(), hostileHealth);
        EXPECT_EQ(f->FriendlyShootTarget(), &hostile->transform());
        tw.StepSeconds(8);  // it walks up to 10 m of the target
        const float d = Flat(f->transform().Position(), hostile->transform().Position());
        EXPECT_LE(d, 10.3f);
        EXPECT_GE(d, 7.5f);
        int blasts = 0;
        // Counts each time the box is hurt, so a shot that misses does not count. The listener
        // refers to a local and is removed before the round ends.
        hostileHealth->OnDamaged.Add(this, [&] { ++blasts; });
        tw.StepSeconds(10);
        hostileHealth->OnDamaged.Remove(this);
        // The bounds are the 10 s divided by the slowest and the fastest pace: 10 / 2.5 = 4 and 10
        // / 2 = 5 rockets, 10 / 1 = 10 and 10 / 0.5 = 20 javelins.
        EXPECT_GE(blasts, c.least);
        EXPECT_LE(blasts, c.most);
        hostileHealth->Kill();
        EXPECT_EQ(f->FriendlyShootTarget(), nullptr) << "the target's death clears it";
        // The second follower needs the box alive again.
        hostileHealth->ResetHP();
        // Ends the first friendship, so that the plague follower's rockets are not counted as the
        // spider's.
        f->ResetFriendly();
        tw.Step();
    }
}

TEST_F(FollowerRig, OnlyAFollowerThatIsNoFriendTurnsOnThePlayerWhenHurtByIt) {
    spider->SetFriendly(300);
    // The casts give the list one element type, the shared base, which the compiler cannot work
    // out from two different pointers.
    for (FollowerBotBehaviour* f : {static_cast<FollowerBotBehaviour*>(plague), static_cast<FollowerBotBehaviour*>(spider)})
        f->BotHealth->SetDamageSource(DamageSource::Player, {});
    EXPECT_EQ(plague->CurrentState, FollowerStates::Agress);
    EXPECT_EQ(plague->AgressionTarget(), player);
    EXPECT_EQ(spider->CurrentState, FollowerStates::FollowPlayer);
    // Damage without a source must not make the follower forget whom it is after.
    plague->BotHealth->SetDamageSource(DamageSource::None, {});
    EXPECT_EQ(plague->AgressionTarget(), player);
    // The hostile plague follower holds 8 to 10 m from the player and fires at it.
    tw.StepSeconds(6);
    const float d = Flat(plague->transform().Position(), player->Position());
    EXPECT_GE(d, 7.5f);
    EXPECT_LE(d, 10.2f);
    // Taken after the follower has closed in, so the next 5 s measure its fire alone. The allowed
    // limit below works out as 80 points less.
    const int hp = playerHealth->HP;
    tw.StepSeconds(5);
    EXPECT_LE(playerHealth->HP, hp - 2 * 80 / 2) << "two rockets at least";
}

TEST_F(FollowerRig, WhenThePlayerDiesAHostileFollowerWalksHomeAndIdles) {
    spider->BotHealth->SetDamageSource(DamageSource::Player, {});
    ASSERT_EQ(spider->CurrentState, FollowerStates::Agress);
    tw.StepSeconds(3);
    // Home is about 17 m from the player, and a follower stops some 8 to 10 m short of its target,
    // so it has several metres to cover.
    EXPECT_GT(Flat(spider->transform().Position(), {14, 0, 10}), 3) << "it went for the player";
    playerHealth->Kill();
    // No step lies between, so the player's death must turn the follower round at once.
    EXPECT_EQ(spider->CurrentState, FollowerStates::ReturnToSpawn);
    tw.StepSeconds(10);
    EXPECT_EQ(spider->CurrentState, FollowerStates::Idle);
    // Arriving means coming near the home point, not standing on it, hence the 2.6 m.
    EXPECT_LE(Flat(spider->transform().Position(), {14, 0, 10}), 2.6f);
}

TEST_F(FollowerRig, AfterItsFriendshipTheSpiderPatrolsItsPointsInALoop) {
    spider->SetFriendly(1);
    std::vector<int> visited;
    for (int i = 0; i < 60 * 40; ++i) {
        tw.Step();
        // Stores the index only when it changes, so the list holds the order of the points and not
        // one entry per frame.
        if (visited.empty() || visited.back() != spider->CurrentPatrolPoint()) visited.push_back(spider->CurrentPatrolPoint());
    }
    EXPECT_EQ(spider->CurrentState, FollowerStates::Patrol);
    ASSERT_GE(visited.size(), 5u);
    // Five entries of 0, 1, 2, 0, 1 show the step from the last point back to the first, which
    // three would not.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(visited[i], static_cast<int>(i % 3)) << i;
}

TEST_F(FollowerRig, TheBefriendingHooksKeepAtMostOneFriend) {
    auto* toPlague = tw.FindInScene("Hooks")->GetComponent<SetPlagueFriendly>();
    auto* toSpider = tw.FindInScene("Hooks")->GetComponent<SetSpiderFriendly>();
    toPlague->Befriend();
    EXPECT_TRUE(plague->IsBefriended);
    EXPECT_FALSE(spider->IsBefriended);
    toSpider->Befriend();
    EXPECT_TRUE(spider->IsBefriended);
    EXPECT_TRUE(plague->IsBefriended) << "it ends on the plague follower's next FollowPlayer frame";
    // Befriending the spider does not end the other friendship directly; the plague follower
    // notices in its own update, so both flags are set until one frame has run.
    tw.Step();
    EXPECT_FALSE(plague->IsBefriended);
    EXPECT_EQ(plague->CurrentState, FollowerStates::Patrol);
    // Only the plague follower's friendship has ended; the spider's is still running.
    EXPECT_EQ(unfriended, 1);
}

TEST_F(FollowerRig, AFrozenFollowerNeitherMovesNorTakesDamage) {
    plague->SetFriendly(300);
    // The player is put far off so that the follower is on its way when the freeze comes. Standing
    // within 7 m it would keep still anyway and prove nothing.
    MovePlayer({0, 0, 25});
    tw.Step(5);
    // The flag and the event go together, with the flag first so that a listener already reads the
    // new state. The thaw below keeps the same order.
    GlobalFreezer::IsFreezed = true;
    GlobalFreezer::OnFreeze.Raise();
    const Vector3 at = plague->transform().Position();
    const int hp = plague->BotHealth->HP;
    plague->BotHealth->ApplyDamage(50);
    tw.StepSeconds(3);
    EXPECT_FALSE(plague->Enabled());
    EXPECT_EQ(plague->BotHealth->HP, hp);
    EXPECT_LT(Flat(plague->transform().Position(), at), 0.2f);
    GlobalFreezer::IsFreezed = false;
    GlobalFreezer::OnUnfreeze.Raise();
    tw.StepSeconds(5);
    EXPECT_TRUE(plague->Enabled());
    // The walk resumes by itself after the thaw, with no new order to follow.
    EXPECT_LE(Flat(plague->transform().Position(), {0, 0, 25}), 7.2f);
}

TEST_F(FollowerRig, AFriendlySpiderThatDiesBlastsAroundItAndIsGone) {
    spider->SetFriendly(300);
    tw.Step();
    // The box is moved 1.5 m to the side, within reach of the blast, and the step after it lets
    // the physics take up the new place before the kill.
    hostile->transform().SetPosition(spider->transform().Position() + Vector3{1.5f, 0.5f, 0});
    tw.Step();
    spider->BotHealth->Kill();
    // Death ends the friendship within the kill itself, as the blast does its damage; only the
    // removal of the spider waits for the next frame.
    EXPECT_EQ(unfriended, 1);
    EXPECT_LT(hostileHealth->HP, 100000) << "the blast hurts what is near";
    tw.Step();
    EXPECT_EQ(tw.FindInScene("SpiderBot"), nullptr);
}

}  // namespace
