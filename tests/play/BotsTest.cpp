// The bots of the game scene as a player meets them: they roam the yard, fall limp when a crate
// hits them and stand again, break apart, die and are cleared away, and fight back when shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "game/arsenal/DefaultDirectionalRocket.h"
#include "game/bots/AgroToPlayer.h"
#include "game/bots/BotAggression.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotKnockTrigger.h"
#include "game/bots/BotMovement.h"
#include "game/bots/BotRagdoll.h"
#include "game/bots/BotLimiter.h"
#include "game/bots/BotStates.h"
#include "game/bots/BotTreyPart.h"
#include "game/bots/RagdollPart.h"
#include "game/core/GlobalFreezer.h"
#include "tests/play/PlaySession.h"

using eng::Vector3;

namespace {

// Each test works on a fresh PlaySession holding five bots: it disturbs one or more of them with a
// thrown crate, a grab, a kill, a blast or damage, steps session time with Frames, Seconds or
// Until, and reads the state that follows. The pointers in bots stay valid only while those bots
// exist, so tests that destroy one take an eng::Ref to it first. Timed behaviour is usually
// checked on both sides of its expected moment.
struct Bots : ::testing::Test {
    play::PlaySession s{play::WithoutEastYard};
    std::vector<BotBehaviour*> bots;

    void SetUp() override {
        s.world().world().FindObjectsOfType(bots);
        // The tests index bots[0] to bots[4] directly, so a different count must stop the test
        // here; gtest skips the test body after a fatal failure in SetUp.
        ASSERT_EQ(bots.size(), 5u);
        // The walking boss comes out after its countdown and the bots turn on it; these checks
        // are about the bots among themselves.
        if (eng::GameObject* boss = s.world().FindInScene("BossActivator")) boss->SetActive(false);
        s.Frames(2);  // the ragdolls set up their limbs
    }
    // Stops the decisions so a bot stands where the check puts it.
    void Hold(BotBehaviour* b, States st = States::Idle) { b->GetComponent<BotStates>()->Stop(st); }
    // Through a handle: a destroyed bot's memory is gone, so raw pointers are never asked.
    static bool Alive(const eng::Ref<BotBehaviour>& b) { return b.Get() != nullptr; }
    // Searches the world again on each call, because the bots vector keeps its five entries even
    // after a bot is destroyed.
    int LiveBots() {
        std::vector<BotBehaviour*> v;
        s.world().world().FindObjectsOfType(v);
        return static_cast<int>(v.size());
    }
    // With gravity off the crate flies straight at its launch height and speed, so start distance
    // divided by speed gives its arrival time. It is half a metre wide, so its front face touches
    // a quarter of a metre before its centre arrives.
    eng::Rigidbody* Throw(Vector3 from, Vector3 velocity) {
        eng::GameObject* box = s.world().Create("Thrown Crate");
        box->transform().SetPosition(from);
        box->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        box->AddComponent<eng::BoxCollider>();
        auto* body = box->AddComponent<eng::Rigidbody>();
        body->SetMass(10);
        body->SetUseGravity(false);
        body->SetVelocity(velocity);
        return body;
    }
};

TEST_F(Bots, FiveBotsRoamForTwoMinutesOnTheMeshWithoutPilingUp) {
    std::vector<Vector3> start;
    for (auto* b : bots) start.push_back(b->transform().Position());
    // closest starts far above any distance in the yard so that the first pair measured replaces
    // it.
    float worstOffMesh = 0, closest = 1e9f;
    s.Seconds(120, [&] {
        for (size_t i = 0; i < bots.size(); ++i) {
            const Vector3 p = bots[i]->transform().Position();
            eng::NavMeshHit hit;
            ASSERT_TRUE(eng::NavMesh::SamplePosition(p, hit, 2));
            // Both points are flattened to y = 0, so a height difference between the bot's origin
            // and the mesh surface does not count as leaving the mesh.
            worstOffMesh = std::max(worstOffMesh, eng::Distance({p.x, 0, p.z}, {hit.position.x, 0, hit.position.z}));
            // Starting at i + 1 visits each pair once and never compares a bot with itself: five
            // bots give ten pairs.
            for (size_t j = i + 1; j < bots.size(); ++j)
                closest = std::min(closest, eng::Distance(p, bots[j]->transform().Position()));
        }
    });
    EXPECT_LT(worstOffMesh, 0.05f) << "a bot left the navigation mesh";
    EXPECT_GT(closest, 0.5f) << "two bots walked into each other";
    int moved = 0;
    for (size_t i = 0; i < bots.size(); ++i) {
        EXPECT_TRUE(bots[i]->IsActive);
        // The comparison adds 1 or 0. It measures the straight distance between start and end, so
        // a bot that wandered off and came back within 2 m is not counted, which is why three of
        // five are enough.
        moved += eng::Distance(start[i], bots[i]->transform().Position()) > 2;
    }
    EXPECT_GE(moved, 3) << "the bots hardly wandered";
}

TEST_F(Bots, ACrateThrownAtFiveMetresASecondKnocksABotLimpAndItStandsFiveSecondsLater) {
    BotBehaviour* bot = bots[0];
    // A bot that kept wandering could walk out of the crate's straight path.
    Hold(bot);
    s.Frames(5);
    const Vector3 chest = bot->RootBone()->Position() + Vector3{0, 0.3f, 0};
    // The crate's centre has 1.5 m to cover at 5 m/s, about 0.3 s, well within the one second
    // allowed below.
    Throw(chest + Vector3{0, 0, -1.5f}, {0, 0, 5});
    ASSERT_TRUE(s.Until([&] { return !bot->IsActive; }, 1)) << "the crate did not knock the bot down";
    const auto* hips = bot->RootBone()->GetComponent<eng::Rigidbody>();
    EXPECT_FALSE(hips->IsKinematic());
    // While the bot is limp its root bone has no parent; standing up puts it back under one, as
    // checked further down.
    EXPECT_EQ(bot->RootBone()->Parent(), nullptr) << "the limp body hangs off the rig";
    int frames = 0;
    // The condition counts its own calls, one a frame, so frames * kFrame is the time spent down.
    // The limit of 7 s leaves room for a late stand-up to be reported as a wrong time and not just
    // as a timeout.
    ASSERT_TRUE(s.Until([&] { ++frames; return bot->IsActive; }, 7)) << "never stood up";
    EXPECT_NEAR(frames * play::kFrame, 5.0f, 0.1f);
    EXPECT_TRUE(hips->IsKinematic());
    EXPECT_NE(bot->RootBone()->Parent(), nullptr);
    // The limbs are kinematic again and close to the bot's own colliders, so a few more seconds
    // show whether standing up sets off another knock.
    s.Seconds(3);
    EXPECT_TRUE(bot->IsActive) << "it fell again on its own (its limbs kicked it)";
}

// Walkers knocked down get up and go on wandering: none stands frozen in its walk with no path
// (its agent came back without one, and its last destination was far away).
TEST_F(Bots, WalkersKnockedDownWalkOnAfterTheyStand) {
    // The crates are aimed with each agent's velocity, so the bots need to be moving before it is
    // read.
    s.Seconds(3);  // on their way somewhere
    for (BotBehaviour* bot : bots) {
        // Aimed where a walker will be when the crate arrives, a quarter of a second later.
        Vector3 lead = bot->GetComponent<eng::NavMeshAgent>()->Velocity() * 0.25f;
        // Only the horizontal motion is led; the height stays that of the chest.
        lead.y = 0;
        const Vector3 chest = bot->RootBone()->Position() + Vector3{0, 0.3f, 0} + lead;
        // 1.5 m at 6 m/s takes 0.25 s, the same time the lead above is computed for; changing the
        // distance or the speed means changing that factor too.
        Throw(chest + Vector3{0, 0, -1.5f}, {0, 0, 6});
    }
    // All five have to be down at the same moment. That works because the crates land almost
    // together and a knocked bot stays down for about five seconds.
    ASSERT_TRUE(s.Until([&] { return std::none_of(bots.begin(), bots.end(), [](BotBehaviour* b) { return b->IsActive; }); }, 1))
        << "the crates did not knock every bot down";
    ASSERT_TRUE(s.Until([&] { return std::all_of(bots.begin(), bots.end(), [](BotBehaviour* b) { return b->IsActive; }); }, 7))
        << "not all stood up";
    std::vector<float> stuck(bots.size(), 0), worst(bots.size(), 0);
    s.Seconds(30, [&] {
        for (size_t i = 0; i < bots.size(); ++i) {
            const auto* agent = bots[i]->GetComponent<eng::NavMeshAgent>();
            const bool walking = bots[i]->GetComponent<BotStates>()->CurrentState == States::Walk;
            // The timer grows only while the bot is in Walk without a path and drops to 0
            // otherwise, so worst keeps the longest unbroken stretch. Two stretches of 0.6 s with
            // one good frame between them give 0.6, not 1.2, and pass the 1 s limit.
            stuck[i] = walking && !agent->HasPath() ? stuck[i] + play::kFrame : 0;
            worst[i] = std::max(worst[i], stuck[i]);
        }
    });
    for (size_t i = 0; i < bots.size(); ++i) EXPECT_LT(worst[i], 1.0f) << "bot " << i << " walked on the spot";
}

TEST_F(Bots, AGrabbedBotHangsLimpAndStandsFiveSecondsAfterTheRelease) {
    BotBehaviour* bot = bots[1];
    RagdollPart* limb = bot->GetComponent<BotRagdoll>()->RagdollParts()[3].Get();
    limb->Grab(true);
    EXPECT_FALSE(bot->IsActive);
    s.Seconds(2);
    limb->Grab(true);  // grabbed again: nothing stands it up meanwhile
    // Eight seconds have now passed since the first grab and six since the second, both longer
    // than the five-second wait, so being held must not start that wait.
    s.Seconds(6);
    EXPECT_FALSE(bot->IsActive);
    limb->Grab(false);
    // 4.9 s and then 0.2 s more bracket the five-second mark: still down at 4.9, up by 5.1.
    s.Seconds(4.9f);
    EXPECT_FALSE(bot->IsActive);
    s.Seconds(0.2f);
    EXPECT_TRUE(bot->IsActive);
    // Two grabs and one release: the release is logged as well.
    EXPECT_EQ(s.LogCount("GrabPart"), 3);
}

TEST_F(Bots, ABotKnockedDownDuringAFreezeStandsAfterTheUnfreeze) {
    BotBehaviour* bot = bots[2];
    GlobalFreezer::ToggleFreeze();
    s.Frames(10);
    // Three seconds are asked for and six are waited, so the bot would be up already if the time
    // ran on during the freeze.
    bot->DeactivateWithRagdollTime(3);
    s.Seconds(6);
    EXPECT_FALSE(bot->IsActive) << "stood up inside the freeze";
    // The second toggle ends the freeze; the bot does not rise at once but is up within the 5.2 s
    // below.
    GlobalFreezer::ToggleFreeze();
    s.Frames(1);
    EXPECT_FALSE(bot->IsActive);
    EXPECT_EQ(s.LogCount("_isToolgunedInFreeze bleat"), 1);
    s.Seconds(5.2f);
    EXPECT_TRUE(bot->IsActive) << "a bot knocked down in a freeze never stood";
}

TEST_F(Bots, ADeadBotIsRetiredTenSecondsLaterAndItsBodyRemoved) {
    BotBehaviour* bot = bots[3];
    // The handle is taken while the bot lives and is asked before each later use of the raw
    // pointer.
    const eng::Ref<BotBehaviour> ref = bot;
    int destroyed = 0;
    // The handler captures a local by reference and the event is static, so it is removed under
    // the same key at the end of the test.
    BotHealth::OnBotDestroyed.Add(this, [&] { ++destroyed; });
    auto* health = bot->GetComponent<BotHealth>();
    health->Kill();
    health->ApplyDamage(10);  // more hits on the dead body
    // Kill raised the event once, and the damage after it did not raise it again.
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(bot->IsDeath);
    EXPECT_FALSE(bot->IsActive);
    bot->DestroyBotImmediately();  // the limiter picking it as well retires it only once
    // 9.8 s and then 0.3 s bracket the ten-second mark: not yet retired at 9.8, retired at 10.1
    // with the object still there, and gone a second later.
    s.Seconds(9.8f);
    ASSERT_TRUE(Alive(ref));
    EXPECT_FALSE(bot->Retired());
    bot->CallRagdoll(false);  // releases and stand-ups are ignored while dying
    s.Seconds(0.3f);
    ASSERT_TRUE(Alive(ref));
    EXPECT_TRUE(bot->Retired());
    s.Seconds(1);
    EXPECT_FALSE(Alive(ref)) << "the removal feedback left the body";
    EXPECT_EQ(LiveBots(), 4);
    // The static counter and the search through the world have to agree; retiring the bot twice
    // would take the counter below four.
    EXPECT_EQ(BotBehaviour::TotalCount, 4);
    BotHealth::OnBotDestroyed.Remove(this);
}

TEST_F(Bots, ABlastBreaksABotApartOnceAndThePiecesAreGoneLater) {
    BotBehaviour* bot = bots[4];
    const eng::Ref<BotBehaviour> ref = bot;
    const Vector3 at = bot->transform().Position();
    std::vector<BotTreyPart*> found;
    bot->GetComponentsInChildren(found, true);
    ASSERT_EQ(found.size(), 6u);
    // The pieces outlive the bot and are destroyed later, so they are followed through handles as
    // well.
    std::vector<eng::Ref<BotTreyPart>> pieces(found.begin(), found.end());
    bot->Explode(at + Vector3{0, 0.5f, -1});
    bot->Explode(at + Vector3{0, 0.5f, -1});  // one call per limb in range
    // No frame has been stepped since the blast, so the raw pointers are still good and the speeds
    // are those that Explode itself gave.
    for (BotTreyPart* p : found)
        EXPECT_GT(eng::Magnitude(p->GetComponent<eng::Rigidbody>()->Velocity()), 3) << p->gameObject().Name();
    s.Frames(1);
    EXPECT_FALSE(Alive(ref));
    EXPECT_EQ(LiveBots(), 4);
    EXPECT_EQ(BotLimiter::Count(), 4);
    for (auto& piece : pieces) {
        BotTreyPart* p = piece.Get();
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->gameObject().ActiveInHierarchy());
        // A piece still parented to the bot would have been destroyed along with it.
        EXPECT_EQ(p->transform().Parent(), nullptr);
    }
    s.Seconds(4.8f);
    for (auto& piece : pieces) EXPECT_TRUE(piece.Get());
    // The pieces are all there at 4.8 s and all gone by 6.2 s, so their removal has to fall in
    // between.
    s.Seconds(1.4f);
    for (auto& piece : pieces) EXPECT_FALSE(piece.Get());
}

// The launcher's own rocket, fired at a bot from 4 m: one break-apart, the pieces gone later.
TEST_F(Bots, ARocketBreaksABotApartOnceAndThePiecesAreGoneLater) {
    BotBehaviour* bot = bots[4];
    const eng::Ref<BotBehaviour> ref = bot;
    std::vector<BotTreyPart*> found;
    bot->GetComponentsInChildren(found, true);
    ASSERT_EQ(found.size(), 6u);
    std::vector<eng::Ref<BotTreyPart>> pieces(found.begin(), found.end());
    const Vector3 at = bot->transform().Position() + Vector3{0, 1, 0};
    const Vector3 from = at + Vector3{0, 0, -4};
    eng::GameObject* rocketTemplate = s.world().world().LoadTemplate("templates/Rocket.json");
    // Taken from the pool and not instantiated directly, then launched through its own component,
    // so the break-apart comes from the rocket's hit and not from a call to Explode here.
    eng::GameObject* rocket = eng::ObjectPool::Take(rocketTemplate, from, eng::QuatIdentity());
    rocket->GetComponent<DefaultDirectionalRocket>()->Launch(eng::Normalized(at - from), 25);
    ASSERT_TRUE(s.Until([&] { return !Alive(ref); }, 2)) << "the rocket never broke the bot apart";
    EXPECT_EQ(LiveBots(), 4);
    for (auto& piece : pieces) {
        ASSERT_TRUE(piece.Get());
        EXPECT_EQ(piece->transform().Parent(), nullptr);
    }
    s.Seconds(7);
    for (auto& piece : pieces) EXPECT_FALSE(piece.Get()) << "a piece stayed";
    // The count goes from five to four; a rocket that reaches several limbs must not count the bot
    // out again.
    EXPECT_EQ(BotBehaviour::TotalCount, 4) << "counted out once";
}

TEST_F(Bots, ABotShotByThePlayerTurnsHostileClosesInAndTakesItsShootingPose) {
    BotBehaviour* bot = bots[0];
    // A spot more than 25 m from the player, asserted below, so that the bot has to close in
    // before it can take the pose.
    bot->GetComponent<BotMovement>()->Warp({-2, 0, 29});
    s.Frames(2);
    auto* health = bot->GetComponent<BotHealth>();
    // Read before the first hit, so the handler the bot adds on turning hostile shows up as a
    // difference of exactly one after twenty hits.
    const size_t handlers = s.health->OnDeath.Count();
    for (int i = 0; i < 20; ++i) {  // sustained fire
        health->ApplyDamage(1);
        health->SetDamageSource(DamageSource::Player, s.Position());
    }
    EXPECT_EQ(bot->GetComponent<BotStates>()->CurrentState, States::Aggressive);
    EXPECT_EQ(s.health->OnDeath.Count(), handlers + 1) << "one neutral handler per hostile bot, not per hit";
    auto* anim = bot->GetComponentInChildren<eng::Animator>(true);
    const float d0 = eng::Distance(bot->transform().Position(), s.Position());
    ASSERT_GT(d0, 25);
    s.Seconds(0.5f);
    // Being hostile is not enough for the pose: half a second in, the bot is still too far away.
    EXPECT_FALSE(anim->GetBool("ShootPosition"));
    ASSERT_TRUE(s.Until([&] { return anim->GetBool("ShootPosition"); }, 8)) << "never closed in";
    // The pose is tied to a range of about 25 m; the extra 0.2 is tolerance.
    EXPECT_LE(eng::Distance(bot->transform().Position(), s.Position()), 25.2f);
    EXPECT_TRUE(bot->GetComponent<BotAggression>()->InShootingPosition());
    // Facing the player.
    s.Seconds(1);
    Vector3 to = s.Position() - bot->transform().Position();
    // Dropping the height leaves only the turn around the vertical axis to be measured.
    to.y = 0;
    EXPECT_LT(eng::Angle(bot->transform().Rotation() * eng::Vec3Forward, to), 15);
    // The player's death makes it neutral again, with one decision routine.
    s.health->Kill();
    // No frame is stepped after the kill, so the bot must go neutral within the death event
    // itself.
    EXPECT_EQ(bot->GetComponent<BotStates>()->CurrentState, States::Idle);
    EXPECT_TRUE(bot->GetComponent<BotStates>()->Deciding());
    EXPECT_FALSE(anim->GetBool("ShootPosition"));
}

}  // namespace

namespace {

TEST_F(Bots, ABodyBelowOneMetreASecondLeavesABotStanding) {
    BotBehaviour* bot = bots[0];
    Hold(bot);
    s.Frames(5);
    const Vector3 chest = bot->RootBone()->Position() + Vector3{0, 0.3f, 0};
    // From 0.6 m at 0.9 m/s the crate's centre needs about 0.67 s to reach the chest line, so the
    // 1.5 s below covers the contact.
    Throw(chest + Vector3{0, 0, -0.6f}, {0, 0, 0.9f});
    s.Seconds(1.5f);
    EXPECT_TRUE(bot->IsActive);
}

TEST_F(Bots, ABotEnabledAgainStillAnswersGrabs) {
    BotBehaviour* bot = bots[1];
    bot->SetEnabled(false);
    bot->SetEnabled(true);
    // No frame passes between the enabling and the grab, so the bot must already be listening for
    // its limbs when SetEnabled returns.
    bot->GetComponent<BotRagdoll>()->RagdollParts()[0].Get()->Grab(true);
    EXPECT_FALSE(bot->IsActive);
}

TEST_F(Bots, ReleasedInAFreezeTheBotStiffensInPlaceThenFallsAndStandsAfterTheUnfreeze) {
    BotBehaviour* bot = bots[2];
    RagdollPart* limb = bot->GetComponent<BotRagdoll>()->RagdollParts()[0].Get();
    GlobalFreezer::ToggleFreeze();
    s.Frames(5);
    limb->Grab(true);
    EXPECT_FALSE(bot->IsActive);
    limb->Grab(false);
    // Released in a freeze, the bot counts as active at once, with no five-second wait, while its
    // limb is held kinematic.
    EXPECT_TRUE(bot->IsActive);
    EXPECT_TRUE(limb->Rigidbody()->IsKinematic());
    // Longer than the usual wait, to show that frozen time does not use it up; the five seconds
    // are counted from the unfreeze.
    s.Seconds(7);
    GlobalFreezer::ToggleFreeze();
    EXPECT_FALSE(bot->IsActive);
    s.Seconds(4.9f);
    EXPECT_FALSE(bot->IsActive);
    s.Seconds(0.2f);
    EXPECT_TRUE(bot->IsActive);
}

TEST_F(Bots, ABotArrivingWithTheQueueFullRetiresTheOldest) {
    EXPECT_EQ(BotLimiter::Count(), 5);
    // The limit is lowered to the number of bots present, so the next arrival is one too many.
    BotLimiter::MaxBotsCount = 5;
    const eng::Ref<BotBehaviour> oldest = bots[0];
    eng::Ref<eng::GameObject> extra = s.world().world().Instantiate(&bots[0]->gameObject(), Vector3{0, 0, 12}, eng::QuatIdentity());
    s.Frames(2);
    // The limit is static and would carry over into later tests, so it is put back as soon as the
    // new bot has been handled.
    BotLimiter::MaxBotsCount = 10;
    EXPECT_TRUE(bots[0]->IsDeath) << "the oldest was not picked";
    EXPECT_FALSE(bots[1]->IsDeath);
    // Far shorter than the ten seconds a killed bot lies around: one picked by the limiter goes
    // without that delay.
    s.Seconds(1.5f);
    EXPECT_FALSE(Alive(oldest));
    EXPECT_TRUE(extra.Get());
    // Five, plus the new one, minus the oldest.
    EXPECT_EQ(BotLimiter::Count(), 5);
}

}  // namespace

namespace {

TEST_F(Bots, AKnockTriggerDropsABotForThreeSeconds) {
    BotBehaviour* bot = bots[3];
    Hold(bot);
    s.Frames(2);
    eng::GameObject* zone = s.world().Create("Knock Zone");
    zone->transform().SetPosition(bot->transform().Position() + Vector3{0, 1, 0});
    // Centred one metre up, a cube with 2 m sides reaches from the bot's origin to 2 m above it.
    zone->transform().SetLocalScale({2, 2, 2});
    zone->AddComponent<eng::BoxCollider>()->SetTrigger(true);
    zone->AddComponent<BotKnockTrigger>();
    ASSERT_TRUE(s.Until([&] { return !bot->IsActive; }, 0.5f));
    // Removed before the timing starts, so that the zone cannot knock the bot again and lengthen
    // the count.
    eng::Destroy(zone);
    int frames = 0;
    ASSERT_TRUE(s.Until([&] { ++frames; return bot->IsActive; }, 6));
    EXPECT_NEAR(frames * play::kFrame, 3.0f, 0.1f);
}

TEST_F(Bots, ABotMadeHostileFromTheStartTurnsOnThePlayerAfterAMoment) {
    BotBehaviour* bot = bots[4];
    int hits = 0;
    Health::OnPlayerHitMe.Add(this, [&](eng::Transform*, Health*) { ++hits; });
    bot->gameObject().AddComponent<AgroToPlayer>();
    s.Seconds(0.25f);
    EXPECT_NE(bot->GetComponent<BotStates>()->CurrentState, States::Aggressive);
    // Still not hostile at 0.25 s and hostile by 0.35 s, so the switch comes in between.
    s.Seconds(0.1f);
    EXPECT_EQ(bot->GetComponent<BotStates>()->CurrentState, States::Aggressive);
    EXPECT_EQ(bot->GetComponent<BotAggression>()->Target.Get(), s.health->Center.Get());
    // The bot turns hostile through the same event as a player's hit, raised once.
    EXPECT_EQ(hits, 1);
    Health::OnPlayerHitMe.Remove(this);
}

}  // namespace

namespace {

// Where the bot's head looks and its gun arm points, as the player sees it.
struct BotGaze : Bots {
    BotBehaviour* bot = nullptr;
    eng::Transform *head = nullptr, *leftHand = nullptr, *rightHand = nullptr;
    // The base SetUp has to run first because it fills bots. The rig is found through the root
    // bone's parent, which is there only while the bot stands, so the bones are looked up before
    // anything can knock it limp.
    void SetUp() override {
        Bots::SetUp();
        bot = bots[2];
        Hold(bot);
        eng::Transform* rig = bot->RootBone()->Parent();
        head = eng::humanoid::FindBone(*rig, eng::RigBone::Head);
        leftHand = eng::humanoid::FindBone(*rig, eng::RigBone::LeftHand);
        rightHand = eng::humanoid::FindBone(*rig, eng::RigBone::RightHand);
        ASSERT_TRUE(head && leftHand && rightHand);
        // Close to the player, on the player's level, facing away.
        Vector3 p = s.Position() + Vector3{0, 0, 1.6f};
        // Only the height comes from the bot itself; the player's own origin may sit at another
        // height.
        p.y = bot->transform().Position().y;
        bot->GetComponent<BotMovement>()->Warp(p);
        bot->transform().SetRotation(eng::QuatIdentity());
        s.Frames(2);
    }
    // The angle in degrees between a direction and the line from one point to another; 0 means
    // pointing straight at it.
    static float AngleTo(const Vector3& from, const Vector3& axis, const Vector3& to) { return eng::Angle(axis, to - from); }
};

TEST_F(BotGaze, AWatchingBotLooksAtThePlayerAndAHostileOneRaisesItsGunAtIt) {
    s.Seconds(1);
    ASSERT_TRUE(bot->IsActive);
    // Hand heights are taken relative to the bot's origin, so the later comparison does not depend
    // on where the bot stands.
    const float idleLeft = leftHand->Position().y - bot->transform().Position().y;
    const float idleRight = rightHand->Position().y - bot->transform().Position().y;
    const float idleLook = AngleTo(head->Position(), head->Rotation() * eng::Vec3Forward, bot->LookTarget()->Position());
    // The starting look has to be well off the player, or the check for less than 8 degrees below
    // would prove nothing.
    EXPECT_GT(idleLook, 30) << "an idle bot stared at the player";

    bot->GetComponent<BotStates>()->Stop(States::LookAtPlayer);
    s.Seconds(2);
    eng::Transform* watched = bot->LookTarget();
    ASSERT_TRUE(watched);
    EXPECT_LT(AngleTo(head->Position(), head->Rotation() * eng::Vec3Forward, watched->Position()), 8);

    // Hostile at close range: it takes the shooting pose at once and aims at the player's centre.
    auto* health = bot->GetComponent<BotHealth>();
    health->ApplyDamage(1);
    health->SetDamageSource(DamageSource::Player, s.Position());
    ASSERT_EQ(bot->GetComponent<BotStates>()->CurrentState, States::Aggressive);
    s.Seconds(1.5f);
    ASSERT_TRUE(bot->IsActive);
    eng::Transform* target = bot->GetComponent<BotAggression>()->Target.Get();
    ASSERT_TRUE(target);
    const float base = bot->transform().Position().y;
    EXPECT_GT(leftHand->Position().y - base, idleLeft + 0.3f) << "the supporting hand stayed down";
    EXPECT_GT(rightHand->Position().y - base, idleRight + 0.3f) << "the gun hand stayed down";
    // The arm's pointing direction is the hand bone's local down axis, unlike the head, which
    // looks along its forward axis.
    EXPECT_LT(AngleTo(rightHand->Position(), rightHand->Rotation() * Vector3{0, -1, 0}, target->Position()), 8)
        << "the gun arm points away from the player";
    EXPECT_LT(AngleTo(head->Position(), head->Rotation() * eng::Vec3Forward, target->Position()), 12);

    // Limp, the IK lets go: the arms fall with the body.
    bot->DeactivateWithRagdoll();
    // Checked without stepping a frame: the IK is switched off within the call that makes the bot
    // limp, before another pose could pull on the falling limbs.
    EXPECT_FALSE(bot->GetComponent<BotRagdoll>()->FullBodyIK()->Enabled());
}

}  // namespace
