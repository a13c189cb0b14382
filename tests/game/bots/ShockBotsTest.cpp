// Shock bots on a bare floor: the kamikaze's wind-up, run, fuse and blast; the machine gun's
// range, fire rate and damage; the limp cycle through a freeze; the seeker's fights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/pool/ObjectPool.h"
#include "game/GameModules.h"
#include "game/bots/BotAggression.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotHitRigidbody.h"
#include "game/bots/DebugBullet.h"
#include "game/bots/FollowerBotBehaviour.h"
#include "game/bots/ShockBotBehaviour.h"
#include "game/bots/ShockBotExplosion.h"
#include "game/bots/ShockBotGun.h"
#include "game/bots/ShockBotMachinegun.h"
#include "game/bots/ShockBotSeeker.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/damage/StaticExploder.h"
#include "tests/support/TestWorld.h"

using eng::Vector3;
using Kamikaze = ShockBotBehaviour::ShockStates;
using Gunner = ShockBotMachinegun::ShockStates;

namespace {

// A 60 x 60 floor, a shock bot of the given template at the origin facing +Z, and a target
// (a kinematic box with 1000 hit points, on the bots' hit layer) `targetZ` metres ahead.
struct ShockRig : ::testing::Test {
    // Declared first, so it is destroyed last: the pointers below refer into its world and have no
    // ownership of their own.
    testing_support::TestWorld tw{5};
    ShockBotBase* bot = nullptr;
    eng::GameObject* target = nullptr;
    Health* targetHealth = nullptr;
    // Raised by the static OnDeleted event, so it counts the deletion of a bot whichever kind it
    // is. Tests also use it as the signal that a detonation or death has happened.
    int deleted = 0;

    // The object pool, the freeze flag and OnDeleted are static and outlive a single test, so the
    // rig resets the first two before building anything and keys its subscription by its own
    // address.
    ShockRig() {
        eng::ObjectPool::Clear();
        GlobalFreezer::IsFreezed = false;
        InstallGameModules(tw.engine(), false);
        ShockBotBase::OnDeleted.Add(this, [this] { ++deleted; });
    }
    // The subscription captures this rig, so it must go before the rig does. This body runs before
    // tw is destroyed, which means bots torn down with the world can no longer reach the counter.
    ~ShockRig() override {
        ShockBotBase::OnDeleted.Remove(this);
        eng::ObjectPool::Clear();
        GlobalFreezer::IsFreezed = false;
    }
    // The text in extra is spliced into the objects array right after the target, so it must begin
    // with a comma and hold complete objects. The template name decides the concrete bot type, and
    // each test's static_cast has to match it.
    void Make(const std::string& tmpl, float targetZ, const std::string& extra = "") {
        eng::Scene* s = tw.LoadSceneText(R"({"objects":[
          {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[60,1,60]}]},
          {"instance":"templates/)" + tmpl + R"(.json","name":"Shock","position":[0,0,0]},
          {"name":"Target","layer":10,"position":[0,0.5,)" + std::to_string(targetZ) + R"(],"components":[
            {"type":"Rigidbody","isKinematic":true,"useGravity":false},{"type":"BoxCollider"},{"type":"Health","HP":1000}]})" +
                                         extra + "]}");
        tw.world().OnSceneLoaded.Raise(*s);
        bot = tw.FindInScene("Shock")->GetComponent<ShockBotBase>();
        target = tw.FindInScene("Target");
        targetHealth = target->GetComponent<Health>();
        tw.Step(2);  // the ragdoll sets up its limbs
    }
    // Holds only while the target started with 1000 hit points. A test that overwrites HP must
    // compare HP directly, since 60 left there would read as 940 taken.
    int Taken() const { return 1000 - targetHealth->HP; }
    // Height is dropped because the bot's origin is on the floor while the target's centre is half
    // a metre up, which would otherwise lengthen each range.
    float Flat(Vector3 a, Vector3 b) const { return eng::Distance(Vector3{a.x, 0, a.z}, Vector3{b.x, 0, b.z}); }
    // Looks the bot up by name rather than through the bot pointer, which must not be used once
    // the object has been destroyed.
    bool Alive() { return tw.FindInScene("Shock") != nullptr; }
};

// ---- kamikaze ----

TEST_F(ShockRig, KamikazeWindsUpRunsAtItsTargetAndDetonatesThreePointSevenSecondsAfterTheFuse) {
    // At 14 m the run to the fuse is about 11.5 m, or some 2.6 s at 4.5 m/s. That leaves room for
    // the 1.5 s of running measured below before the fuse can light.
    Make("ShockBot", 14);
    auto* k = static_cast<ShockBotBehaviour*>(bot);
    const Vector3 start = bot->transform().Position();
    k->SetTarget(&target->transform(), targetHealth);
    EXPECT_EQ(k->CurrentState, Kamikaze::FindTarget);
    // The wind-up: it stands 2 s.
    tw.StepSeconds(1.9f);
    EXPECT_LT(Flat(bot->transform().Position(), start), 0.05f);
    EXPECT_EQ(k->CurrentState, Kamikaze::FindTarget);
    // The run: 4.5 m/s once up to speed, and the fuse lights at 2.5 m.
    tw.StepSeconds(0.6f);
    EXPECT_EQ(k->CurrentState, Kamikaze::FollowTarget);
    const float z0 = bot->transform().Position().z;
    tw.StepSeconds(1.0f);
    EXPECT_NEAR(bot->transform().Position().z - z0, 4.5f, 0.4f);
    // Minus one means not lit yet. The loop looks after each single step, so the recorded time is
    // exact to one frame, and the step limit turns a fuse that stays out into a failure instead of
    // a hang.
    double lit = -1;
    for (int i = 0; i < 600 && lit < 0; ++i) {
        tw.Step();
        if (k->InExplosion()) lit = eng::Time::GameTime();
    }
    ASSERT_GT(lit, 0) << "the fuse never lit";
    EXPECT_LE(Flat(bot->transform().Position(), target->transform().Position()), 2.5f + 0.1f);
    EXPECT_EQ(Taken(), 0);
    // The fuse: the bot stands, and the flashing quickens.
    const Vector3 standing = bot->transform().Position();
    tw.StepSeconds(1);
    // The delay has to be under 0.155 after one second; a shorter delay means faster flashing.
    EXPECT_LT(k->ExplosionDelay(), 0.2f - 0.045f);
    EXPECT_LT(Flat(bot->transform().Position(), standing), 0.3f);
    // Radius, damage and distance are read while the bot still exists, because it is gone one step
    // after the blast. The distance stays valid since the bot stands until then.
    const ShockBotExplosion* blast = bot->GetComponent<ShockBotExplosion>();
    const float radius = blast->Radius();
    const int damage = blast->Damage();
    const float distance = eng::Distance(bot->transform().Position(), target->transform().Position());
    double boom = -1;
    for (int i = 0; i < 600 && boom < 0; ++i) {
        tw.Step();
        if (deleted > 0) boom = eng::Time::GameTime();
    }
    ASSERT_GT(boom, 0) << "it never detonated";
    EXPECT_NEAR(boom - lit, 3.7, 0.05);
    // The expected value comes from the shared falloff function, fed with the distance measured
    // before the blast. The next check is independent of it: a target this close must lose at
    // least half the full damage.
    EXPECT_EQ(Taken(), StaticExploder::FalloffDamage(static_cast<float>(damage), distance, radius));
    EXPECT_GE(Taken(), damage / 2);
    tw.Step();
    EXPECT_FALSE(Alive());
    EXPECT_EQ(deleted, 1) << "a detonation counts the bot down once";
}

TEST_F(ShockRig, KamikazeSwitchesTargetsWithoutANewWindUpAndIgnoresThemOnceTheFuseIsLit) {
    Make("ShockBot", 4, R"(,{"name":"Other","position":[8,0.5,0],"components":[{"type":"Health","HP":50}]})");
    auto* k = static_cast<ShockBotBehaviour*>(bot);
    eng::Transform* other = &tw.FindInScene("Other")->transform();
    k->SetTarget(other, nullptr);
    // Half a second is well inside the 2 s wind-up, so the FollowTarget seen after the next call
    // can come only from that call and not from the wind-up running out.
    tw.StepSeconds(0.5f);
    k->SetTarget(&target->transform(), targetHealth);
    EXPECT_EQ(k->CurrentState, Kamikaze::FollowTarget) << "a chase in progress skips the wind-up";
    EXPECT_EQ(k->Target.Get(), &target->transform());
    // The fuse range is 2.5 m, so about 1.5 m has to be run, roughly a third of a second. The rest
    // of the 2 s is shorter than the 3.7 s fuse, so the bot is still there to be given another
    // target.
    tw.StepSeconds(2);
    ASSERT_TRUE(k->InExplosion()) << "4 m away: the fuse is lit after a short run";
    k->SetTarget(other, nullptr);
    EXPECT_EQ(k->Target.Get(), &target->transform());
    EXPECT_EQ(k->CurrentState, Kamikaze::Explode);
}

TEST_F(ShockRig, KamikazeHurtByThePlayerTakesThePlayersCentreOtherHitsLeaveItIdle) {
    Make("ShockBot", 30, R"(,{"name":"PlayerStandIn","position":[0,0,20],"components":[{"type":"Health","HP":100}],
        "children":[{"name":"Center","position":[0,1,0],"components":[{"type":"CharacterCenter"}]}]})");
    auto* k = static_cast<ShockBotBehaviour*>(bot);
    BotHealth* h = bot->GetBotHealth();
    // The source is set before the damage so that this hit is credited to nobody. The later cases
    // call SetDamageSource alone, which shows that naming the source is enough to provoke the bot
    // without any hit points lost.
    h->SetDamageSource(DamageSource::None, {});
    h->ApplyDamage(1);
    EXPECT_EQ(k->CurrentState, Kamikaze::Idle);
    h->SetDamageSource(DamageSource::Boss, {});
    EXPECT_EQ(k->CurrentState, Kamikaze::Idle);
    h->SetDamageSource(DamageSource::Player, {});
    EXPECT_EQ(k->CurrentState, Kamikaze::FindTarget);
    // The target is the child carrying CharacterCenter, not the root object that carries the
    // Health.
    EXPECT_EQ(k->Target.Get(), &tw.FindInScene("Center")->transform());
}

TEST_F(ShockRig, KamikazeWhoseTargetVanishesIdlesAndSaysSo) {
    Make("ShockBot", 20);
    auto* k = static_cast<ShockBotBehaviour*>(bot);
    int lost = 0;
    k->OnLoseTarget.Add(this, [&] { ++lost; });
    k->SetTarget(&target->transform(), targetHealth);
    // Past the wind-up, so the target disappears in the middle of a run rather than before it
    // starts.
    tw.StepSeconds(2.5f);
    eng::Destroy(target);
    tw.Step(2);
    EXPECT_EQ(k->CurrentState, Kamikaze::Idle);
    EXPECT_EQ(lost, 1);
    // Idle for good: it neither walks on nor lights the fuse.
    const Vector3 at = bot->transform().Position();
    tw.StepSeconds(3);
    EXPECT_FALSE(k->InExplosion());
    // A bot still running would cover about 13 m in these 3 s; one metre leaves room only for
    // coasting to a stop.
    EXPECT_LT(Flat(bot->transform().Position(), at), 1.0f);
}

// The fuse burns only while the bot stands: limp, it waits; standing again, it burns on.
TEST_F(ShockRig, KamikazeFuseWaitsWhileTheBotIsLimp) {
    // Already within the 2.5 m fuse range, so the fuse lights as soon as the 2 s wind-up ends.
    Make("ShockBot", 2);
    auto* k = static_cast<ShockBotBehaviour*>(bot);
    k->SetTarget(&target->transform(), targetHealth);
    tw.StepSeconds(2.2f);
    ASSERT_TRUE(k->InExplosion());
    tw.StepSeconds(1);
    const float fuse = k->ExplosionDelay();
    bot->CallRagdoll(true);
    // Longer than the whole 3.7 s fuse: had it kept burning, the bot would have detonated here.
    // The exact float comparison also rules out a slow burn.
    tw.StepSeconds(5);
    EXPECT_FLOAT_EQ(k->ExplosionDelay(), fuse);
    EXPECT_EQ(deleted, 0);
    bot->ReturnDelayed();
    // About one second burnt before the fall plus at most one here stays short of 3.7 s, so the
    // bot still exists when its delay is read.
    tw.StepSeconds(1);
    EXPECT_LT(k->ExplosionDelay(), fuse - 0.04f);
}

// ---- machine gun ----

TEST_F(ShockRig, MachineGunStopsAtSevenAndAHalfMetresAndDealsThirtyTenTimesASecond) {
    Make("ShockBotMachinegun", 16);
    auto* m = static_cast<ShockBotMachinegun*>(bot);
    m->SetTarget(&target->transform(), targetHealth);
    tw.StepSeconds(2);
    EXPECT_EQ(Taken(), 0) << "no shot in the wind-up";
    // The chase: it closes in and stops at the shooting range.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 600; ++i) {
            tw.Step();
            if (Taken() > 0) return true;
        }
        return false;
    }());
    const float d = Flat(bot->transform().Position(), target->transform().Position());
    EXPECT_LE(d, 7.5f + 0.1f);
    EXPECT_GT(d, 6.0f);
    // The spray: every shot 30, one per 0.1 s of frames.
    const int before = Taken();
    EXPECT_EQ(before % ShockBotGun::kDamage, 0);
    tw.StepSeconds(2);
    const int shots = (Taken() - before) / ShockBotGun::kDamage;
    EXPECT_EQ((Taken() - before) % ShockBotGun::kDamage, 0);
    // At 60 steps a second, a shot every 6 frames gives 120 / 6 = 20 in 2 s, and one every 7
    // frames gives 17. The target outlasts this: even 21 shots of 30 take 630 of its 1000 hit
    // points.
    EXPECT_GE(shots, 17);
    EXPECT_LE(shots, 20);
    EXPECT_GT(m->GetComponentInChildren<ShockBotGun>()->GunRotateSpeed(), 0.9f) << "the barrel spins while firing";
    EXPECT_LT(Flat(bot->transform().Position(), target->transform().Position()), d + 0.2f) << "it stands while firing";
    // The target backs off: it chases again and stops firing meanwhile.
    target->transform().SetPosition({0, 0.5f, 30});
    // A few steps let the bot notice the retreat before the baseline is taken, so a shot fired in
    // that moment is not counted against it.
    tw.Step(3);
    const int atRetreat = Taken();
    tw.StepSeconds(1);
    EXPECT_EQ(Taken(), atRetreat);
    EXPECT_EQ(m->CurrentState, Gunner::FollowTarget);
    tw.StepSeconds(4);
    EXPECT_GT(Taken(), atRetreat);
}

TEST_F(ShockRig, MachineGunWhoseTargetDiesIdlesAndAsksItsSeekerToLookAgain) {
    // Inside the 7.5 m shooting range, so it fires without a chase once the wind-up is over.
    Make("ShockBotMachinegun", 5);
    auto* m = static_cast<ShockBotMachinegun*>(bot);
    targetHealth->HP = 60;
    m->SetTarget(&target->transform(), targetHealth);
    for (int i = 0; i < 300 && !targetHealth->IsDead; ++i) tw.Step();
    ASSERT_TRUE(targetHealth->IsDead);
    EXPECT_EQ(targetHealth->HP, 0) << "two shots of 30 kill 60 hit points";
    // The target is dropped in the same step as the killing shot, while the change to Idle is
    // checked one step later.
    EXPECT_EQ(m->Target.Get(), nullptr);
    tw.Step();
    EXPECT_EQ(m->CurrentState, Gunner::Idle);
    EXPECT_TRUE(m->GetComponentInChildren<ShockBotSeeker>()->Rechecking());
    tw.StepSeconds(0.5f);
    EXPECT_FALSE(m->GetComponentInChildren<ShockBotSeeker>()->Rechecking()) << "the re-check lasts about 0.1 s";
}

TEST_F(ShockRig, MachineGunKnockedLimpTurnsItsBodyColliderOffUntilItStands) {
    Make("ShockBotMachinegun", 20);
    eng::Collider* body = tw.FindInScene("BodyCollider")->GetComponent<eng::CapsuleCollider>();
    ASSERT_TRUE(body->Enabled());
    bot->CallRagdoll(true);
    EXPECT_FALSE(bot->IsActive);
    EXPECT_FALSE(body->Enabled());
    bot->CallRagdoll(false);  // let go: it stands 5 s later
    // The two waits bracket the 5 s delay: still limp at 4.8 s, standing at 5.2 s.
    tw.StepSeconds(4.8f);
    EXPECT_FALSE(body->Enabled());
    tw.StepSeconds(0.4f);
    EXPECT_TRUE(bot->IsActive);
    EXPECT_TRUE(body->Enabled());
}

// ---- both kinds ----

struct BothKinds : ShockRig, ::testing::WithParamInterface<const char*> {};

TEST_P(BothKinds, ADyingBotLimpThroughAFreezeStaysDownAndIsCountedOnce) {
    Make(GetParam(), 20);
    bot->CallRagdoll(true);
    // A freeze takes both steps, the flag and then the event, so that handlers of the event
    // already find the flag set. Thawing below keeps the same order.
    GlobalFreezer::IsFreezed = true;
    GlobalFreezer::OnFreeze.Raise();
    tw.Step(5);
    bot->GetBotHealth()->Kill();
    // The count rises at the death itself, not when the body is removed 10 s later.
    EXPECT_EQ(deleted, 1);
    GlobalFreezer::IsFreezed = false;
    GlobalFreezer::OnUnfreeze.Raise();
    // Longer than the 5 s a limp bot takes to stand, yet short of the body's removal, so the bot
    // pointer is still good for the second kill.
    tw.StepSeconds(6);
    EXPECT_FALSE(bot->IsActive) << "a dead bot never stands up";
    bot->GetBotHealth()->Kill();
    EXPECT_EQ(deleted, 1);
    tw.StepSeconds(5);
    EXPECT_FALSE(Alive()) << "the body is retired 10 s after the death";
}

TEST_P(BothKinds, AStandingBotThroughAFreezeWalksOnAfterIt) {
    Make(GetParam(), 20);
    bot->SetTarget(&target->transform(), targetHealth);
    tw.StepSeconds(2.5f);
    GlobalFreezer::IsFreezed = true;
    GlobalFreezer::OnFreeze.Raise();
    tw.Step(5);
    const Vector3 at = bot->transform().Position();
    tw.StepSeconds(2);
    EXPECT_LT(Flat(bot->transform().Position(), at), 0.2f) << "frozen bots hold still";
    GlobalFreezer::IsFreezed = false;
    GlobalFreezer::OnUnfreeze.Raise();
    tw.StepSeconds(1);
    EXPECT_TRUE(bot->IsActive);
    // More than 2 m within one second is possible only if the bot resumes its chase directly; a
    // fresh 2 s wind-up would leave it standing.
    EXPECT_GT(Flat(bot->transform().Position(), at), 2.0f);
}

// The rifle's and the camera's rays (which hit triggers) reach the body, not the seeker's reach.
TEST_P(BothKinds, AGunRayStopsOnTheBodyNotOnTheSeekersReach) {
    Make(GetParam(), 20);
    tw.StepSeconds(0.2f);
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast({0, 1.1f, -10}, {0, 0, 1}, hit, 30, -773));
    // The ray starts 10 m behind the bot. A stop at the edge of the seeker's 7 m reach would give
    // about 3 m, so anything over 9 m means the body was hit.
    EXPECT_GT(hit.distance, 9.0f);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->GetComponentInParent<Health>(), bot->GetBotHealth());
}

INSTANTIATE_TEST_SUITE_P(ShockBots, BothKinds, ::testing::Values("ShockBot", "ShockBotMachinegun"));

// ---- the seeker ----

TEST_F(ShockRig, AHumanoidEnteringTheSeekerAndTheShockBotTurnOnEachOther) {
    Make("ShockBotMachinegun", 40, R"(,{"instance":"templates/HumanoidBot.json","name":"HumanoidBot","position":[30,0,0]})");
    auto* m = static_cast<ShockBotMachinegun*>(bot);
    eng::GameObject* humanoid = tw.FindInScene("HumanoidBot");
    BotAggression* agg = humanoid->GetComponent<BotAggression>();
    tw.Step(2);
    EXPECT_EQ(agg->Target.Get(), nullptr);
    EXPECT_EQ(m->Target.Get(), nullptr);
    // An object with a NavMeshAgent is moved with Warp so that the agent's own position follows;
    // setting the transform alone could leave the two apart.
    humanoid->GetComponent<eng::NavMeshAgent>()->Warp({3, 0, 0});
    tw.Step(3);
    // No test code calls SetTarget here: both targets come from the seeker noticing the humanoid.
    EXPECT_EQ(agg->Target.Get(), &bot->transform());
    EXPECT_EQ(m->Target.Get(), &humanoid->transform());
    EXPECT_EQ(m->TargetHealth.Get(), humanoid->GetComponent<BotHealth>());
}

TEST_F(ShockRig, AFollowerEnteringTheSeekerAttacksTheShockBotWhichPaysItNoHeed) {
    Make("ShockBot", 40, R"(,{"instance":"templates/PlagueBot.json","name":"Plague","position":[30,0,0]})");
    auto* k = static_cast<ShockBotBehaviour*>(bot);
    auto* follower = tw.FindInScene("Plague")->GetComponent<FollowerBotBehaviour>();
    tw.Step(2);
    EXPECT_EQ(follower->CurrentState, FollowerStates::Idle);
    // Just outside the 7 m reach (on a diagonal, inside the reach's bounding box): left alone.
    follower->GetComponent<eng::NavMeshAgent>()->Warp({6, 0, 6});
    tw.Step(3);
    EXPECT_EQ(follower->CurrentState, FollowerStates::Idle);
    follower->GetComponent<eng::NavMeshAgent>()->Warp({3, 0, 0});
    tw.Step(3);
    EXPECT_EQ(follower->CurrentState, FollowerStates::Agress);
    // The follower goes for the seeker child's transform, unlike the humanoid, which targets the
    // bot's root.
    EXPECT_EQ(follower->AgressionTarget(), &tw.FindInScene("Seeker")->transform());
    EXPECT_EQ(k->Target.Get(), nullptr);
    EXPECT_EQ(k->CurrentState, Kamikaze::Idle);
}

// ---- the test bullet ----

TEST(DebugBulletShot, FliesStraightAtItsTargetOnceAndIsBackHiddenOnItsParentTwoSecondsLater) {
    testing_support::TestWorld tw{1};
    tw.LoadSceneText(R"({"objects":[
      {"name":"Gun","position":[0,1,0],"children":[{"name":"Bullet","position":[0,0,0.5],"components":[{"type":"DebugBullet"}]}]},
      {"name":"Target","position":[10,1,0.5]},{"name":"Elsewhere","position":[0,1,-10]}]})");
    eng::GameObject* gun = tw.FindInScene("Gun");
    auto* bullet = tw.FindInScene("Bullet")->GetComponent<DebugBullet>();
    bullet->Shoot(&tw.FindInScene("Target")->transform());
    bullet->Shoot(&tw.FindInScene("Elsewhere")->transform());  // in flight: ignored
    // In flight the bullet is detached, so movement of the gun does not carry it along.
    EXPECT_EQ(bullet->transform().Parent(), nullptr);
    tw.StepSeconds(0.2f);
    const Vector3 p = bullet->transform().Position();
    EXPECT_NEAR(p.x, 5, 0.1f);
    // Unchanged z shows that the second call did not divert it: Elsewhere lies at z = -10.
    EXPECT_NEAR(p.z, 0.5f, 0.01f);
    tw.StepSeconds(1.85f);
    EXPECT_FALSE(bullet->InShoot());
    EXPECT_FALSE(bullet->gameObject().ActiveSelf());
    EXPECT_EQ(bullet->transform().Parent(), &gun->transform());
    // It comes back to the gun's own position, not to the half-metre offset it had in the scene.
    EXPECT_LT(eng::Distance(bullet->transform().Position(), gun->transform().Position()), 1e-4f);
}

}  // namespace
