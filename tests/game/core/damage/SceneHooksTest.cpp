// The small hooks scenes put beside a Health: kill and damage volumes, the death feedback with its
// skippable pause, hit decals and their feedbacks, the one-at-a-time spawner, lives tied
// together, id-source damage, objects left behind and the out-of-bounds warning.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Decal.h"
#include "engine/render/DecalProjector.h"
#include "game/GameComponents.h"
#include "game/core/damage/DamageOnTriggerEvent.h"
#include "game/core/damage/DamageTrigger.h"
#include "game/core/damage/DeathTrigger.h"
#include "game/core/damage/DecalDamage.h"
#include "game/core/damage/DetachOnDestroy.h"
#include "game/core/damage/Health.h"
#include "game/core/damage/HealthSpawner.h"
#include "game/core/damage/KillOnOtherDeath.h"
#include "game/core/damage/OnDeathPlayer.h"
#include "game/core/damage/PlayOnEnterExitPlayzone.h"
#include "game/core/world/AvailableZoneDetector.h"
#include "game/core/world/TriggerId.h"
#include "game/core/world/TriggerObjectById.h"
#include "tests/support/TestWorld.h"

namespace {

// The comma expression is there for its calls: both registrars are added during static
// initialization, before a test builds its TestWorld.
bool registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                   testing_support::AddRegistrar(&eng::RegisterPhysicsComponents), true);

struct SceneHooksTest : ::testing::Test {
    // The projector's state is static and would outlive the test. This body runs before the member
    // `tw` is destroyed, so the world still exists during the reset.
    ~SceneHooksTest() override { eng::DecalProjector::Reset(); }

    // An inactive object to set a component up on; Ready() activates it (creation runs then).
    eng::GameObject* Pending(const std::string& name, eng::GameObject* parent = nullptr) {
        eng::GameObject* o = tw.Create(name, parent);
        o->SetActive(false);
        return o;
    }
    Health* MakeHealth(const std::string& name, int hp = 100) {
        eng::GameObject* o = Pending(name);
        // HP is written while the object is inactive, so the component's creation already sees the
        // final number.
        o->AddComponent<Health>()->HP = hp;
        o->SetActive(true);
        return o->GetComponent<Health>();
    }
    // A feedback player whose first step shows a marker (reset hides it again), then `steps - 1`
    // steps of one second each, so it stays playing for a while.
    eng::FeedbackPlayer* MarkerPlayer(const std::string& name, eng::GameObject*& marker, int steps = 1) {
        // The marker goes back through the reference parameter; it starts hidden, so seeing it
        // active proves that the player ran.
        marker = tw.Create(name + "Marker");
        marker->SetActive(false);
        auto* p = tw.Create(name)->AddComponent<eng::FeedbackPlayer>();
        eng::FeedbackStep show;
        show.Kind = eng::FeedbackKind::SetActive;
        show.Target = marker;
        show.Active = true;
        p->Steps.push_back(show);
        // With steps = 4 the delays are 1, 2 and 3. These steps show an already visible marker, so
        // all they add is playing time. With the default of 1 the loop adds nothing.
        for (int i = 1; i < steps; ++i) {
            eng::FeedbackStep wait;
            wait.Kind = eng::FeedbackKind::SetActive;
            wait.Target = marker;
            wait.Active = true;
            wait.Delay = static_cast<float>(i);
            p->Steps.push_back(wait);
        }
        return p;
    }
    testing_support::TestWorld tw;
};

TEST_F(SceneHooksTest, VolumesHurtOrKillTheHealthInTheParentsOfWhatEnters) {
    Health* h = MakeHealth("Player");
    // The collider sits on a child without a Health of its own, so the volumes have to search
    // upwards to find the player's.
    eng::GameObject* limb = tw.Create("Arm", &h->gameObject());
    auto* collider = limb->AddComponent<eng::BoxCollider>();
    auto* spikes = tw.Create("Spikes")->AddComponent<DamageTrigger>();
    spikes->_damage = 30;
    // The callback is called directly, so no physics step or real overlap is needed: 100 - 30
    // leaves 70.
    spikes->OnTriggerEnter(*collider);
    EXPECT_EQ(h->HP, 70);

    h->SetInvul(true);
    spikes->OnTriggerEnter(*collider);
    EXPECT_EQ(h->HP, 70) << "invulnerable to damage";
    tw.Create("Lava")->AddComponent<DeathTrigger>()->OnTriggerEnter(*collider);
    EXPECT_TRUE(h->IsDead) << "but not to a kill volume";

    auto* rock = tw.Create("Rock")->AddComponent<eng::BoxCollider>();
    spikes->OnTriggerEnter(*rock);  // nothing to hurt, nothing happens
}

TEST_F(SceneHooksTest, AKillPlaysTheDeathFeedbackOnceWithoutItsPauseAndAnOrdinaryDeathWithIt) {
    Health* h = MakeHealth("Player");
    eng::GameObject* marker = nullptr;
    eng::FeedbackPlayer* p = MarkerPlayer("DeathFx", marker, 4);
    eng::GameObject* o = Pending("DeathHook");
    auto* hook = o->AddComponent<OnDeathPlayer>();
    hook->_health = h;
    hook->_player = p;
    // An index into the player's Steps, counted from 0: this is the third step, the one with a
    // delay of 2.
    hook->_skipablePause = 2;
    o->SetActive(true);
    // Capturing must be on before the kill, or the hook's line could not be found below.
    eng::Log::Capture(true);

    h->Kill();
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_FALSE(p->Steps[2].Enabled) << "a kill skips the pause";
    EXPECT_TRUE(eng::Log::Contains("OnDeathPlayer"));
    // The longest delay is 3 seconds, so 4 are enough for the feedback to run out. The second half
    // needs it stopped, otherwise IsPlaying would prove nothing.
    tw.StepSeconds(4);
    EXPECT_FALSE(p->IsPlaying());

    // Brings the body back to life so that the next damage can be a new death. The kill left the
    // pause step disabled, and the hook has to switch it on again by itself.
    h->ResetHP();
    h->ApplyDamage(1000);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_TRUE(p->Steps[2].Enabled) << "an ordinary death plays the pause again";
    eng::Log::Capture(false);
}

TEST_F(SceneHooksTest, HitsPlayTheirOwnFeedbackAndBodyDecalsStickToTheLimbHit) {
    Health* h = MakeHealth("Bot");
    eng::GameObject* limb = tw.Create("Leg", &h->gameObject());
    eng::GameObject* body = tw.Create("BodyMesh", &h->gameObject());
    // Serves as the prefab and stays inactive; only its copies are meant to appear.
    eng::GameObject* decal = Pending("Blood");
    decal->AddComponent<eng::Decal>();
    eng::GameObject* critMarker = nullptr;
    eng::GameObject* o = Pending("Decals");
    auto* d = o->AddComponent<DecalDamage>();
    d->_health = h;
    // Only the critical player is set. The ordinary hit therefore also covers a missing player,
    // which must be skipped without an error.
    d->_critHitPlayer = MarkerPlayer("CritFx", critMarker);
    d->_bodyDecalPrefab = decal;
    d->_rendererGO = body;
    o->SetActive(true);

    h->DamagePoint({1, 1, 0}, {0, 0, 1}, &limb->transform());
    EXPECT_FALSE(critMarker->ActiveSelf()) << "an ordinary hit with no hit feedback set plays none";
    h->DamageCritPoint({1, 1, 0}, {0, 0, 1}, &limb->transform());
    EXPECT_TRUE(critMarker->ActiveSelf()) << "the critical hit plays its own";

    // The limb had no children before, so both are decals: the critical hit leaves one as well.
    // The assertion guards the GetChild(0) that follows.
    ASSERT_EQ(limb->transform().ChildCount(), 2) << "one body decal per hit, on the limb";
    auto* stuck = limb->transform().GetChild(0)->gameObject().GetComponentInChildren<eng::Decal>();
    ASSERT_NE(stuck, nullptr);
    // The decal hangs on the limb but projects onto the mesh given as _rendererGO.
    EXPECT_EQ(stuck->projectionTarget.Get(), body);
    // The limb was at the origin when hit at {1, 1, 0}; moved by 5 along x, it has to carry the
    // decal to {6, 1, 0}.
    limb->transform().SetPosition({5, 0, 0});
    EXPECT_LT(eng::Distance(stuck->transform().Position(), {6, 1, 0}), 1e-4f) << "it moves with the limb";
}

TEST_F(SceneHooksTest, TheSpawnerKeepsOneCopyAliveAndReplacesItAfterEachDeath) {
    eng::GameObject* prefab = Pending("Dummy");
    prefab->AddComponent<Health>()->HP = 10;
    eng::GameObject* point = tw.Create("Point");
    point->transform().SetPosition({4, 0, 2});
    eng::GameObject* o = Pending("Spawner");
    auto* spawner = o->AddComponent<HealthSpawner>();
    spawner->_prefab = prefab;
    spawner->_spawnDelay = 1;
    spawner->_respawnDelay = 2;
    spawner->_spawnPoints = {&point->transform()};
    o->SetActive(true);
    // Counts living copies and returns the last one found. Dead ones are left out because a body
    // may remain after its death. The inactive prefab isn't found either, or the first count could
    // not be 0.
    auto alive = [&] {
        std::vector<Health*> all;
        tw.world().FindObjectsOfType(all);
        int n = 0;
        Health* last = nullptr;
        for (Health* h : all)
            if (!h->IsDead) ++n, last = h;
        return std::make_pair(n, last);
    };
    // Checks on both sides of the 1 second spawn delay: nothing at 0.9, one copy at 1.1.
    tw.StepSeconds(0.9f);
    EXPECT_EQ(alive().first, 0);
    tw.StepSeconds(0.2f);
    auto [n, copy] = alive();
    ASSERT_EQ(n, 1);
    EXPECT_LT(eng::Distance(copy->transform().Position(), {4, 0, 2}), 1e-4f);
    // Exactly the prefab's 10 HP: reaching 0 is already a death. It happens at about 1.1 seconds,
    // so the replacement is due at 3.1, between the checks at 3.0 and 3.2.
    copy->ApplyDamage(10);
    tw.StepSeconds(1.9f);
    EXPECT_EQ(alive().first, 0);
    tw.StepSeconds(0.2f);
    EXPECT_EQ(alive().first, 1) << "replaced after the respawn delay";
    // Five seconds cover the respawn delay twice over, so a spawner that kept going without a
    // death would show a second copy.
    tw.StepSeconds(5);
    EXPECT_EQ(alive().first, 1) << "never more than one from one cycle";
}

TEST_F(SceneHooksTest, LivesTiedTogetherAndIdSourcesHurtTheirOwnHealth) {
    Health* mount = MakeHealth("Mount");
    Health* rider = MakeHealth("Rider");
    eng::GameObject* tie = Pending("Tie");
    auto* k = tie->AddComponent<KillOnOtherDeath>();
    k->_otherHealth = mount;
    k->_selfHealth = rider;
    // The references are set before activation, so the hook can already use them when it is
    // created.
    tie->SetActive(true);
    mount->ApplyDamage(500);
    EXPECT_TRUE(rider->IsDead);

    Health* target = MakeHealth("Target");
    eng::GameObject* plate = Pending("Plate");
    plate->AddComponent<eng::BoxCollider>()->SetTrigger(true);
    // The key must equal the Id of the TriggerId that enters; here both are "Ball".
    plate->AddComponent<TriggerObjectById>()->_keys = {"Ball"};
    auto* dmg = plate->AddComponent<DamageOnTriggerEvent>();  // no source set: the plate's own
    dmg->_health = target;
    dmg->_damage = 25;
    plate->SetActive(true);
    eng::GameObject* ball = tw.Create("Ball");
    ball->AddComponent<TriggerId>()->Id = "Ball";
    plate->GetComponent<TriggerObjectById>()->OnTriggerEnter(*ball->AddComponent<eng::SphereCollider>());
    EXPECT_EQ(target->HP, 75);
    // Damage() works without a trigger too and takes the same 25 again.
    dmg->Damage();
    EXPECT_EQ(target->HP, 50);
}

TEST_F(SceneHooksTest, ListedObjectsAreLeftBehindShownWhenTheirParentIsDestroyed) {
    eng::GameObject* crate = tw.Create("Crate");
    crate->transform().SetPosition({2, 0, 0});
    eng::GameObject* plank = tw.Create("Plank", crate);
    plank->transform().SetLocalPosition({0, 1, 0});
    plank->SetActive(false);
    eng::GameObject* gone = tw.Create("Nail", crate);
    auto* d = crate->AddComponent<DetachOnDestroy>();
    d->_targets = {&plank->transform(), &gone->transform()};
    // The nail goes first and leaves a dead entry in _targets, which the crate's hook has to skip.
    // The step lets the removal finish before the crate's turn.
    eng::Destroy(gone);
    tw.Step();
    eng::Destroy(crate);
    tw.Step();
    // Compares pointers only and stops the test if the plank went down with the crate, before the
    // lines below read from it.
    ASSERT_EQ(tw.FindInScene("Plank"), plank);
    EXPECT_EQ(plank->transform().Parent(), nullptr);
    EXPECT_TRUE(plank->ActiveSelf());
    // The world position survives the loss of the parent: crate {2, 0, 0} plus local {0, 1, 0}.
    EXPECT_LT(eng::Distance(plank->transform().Position(), {2, 1, 0}), 1e-4f);
}

TEST_F(SceneHooksTest, TheOutOfBoundsWarningPlaysOnLeavingAndResetsOnComingBack) {
    auto* detector = tw.Create("Body")->AddComponent<AvailableZoneDetector>();
    eng::GameObject* marker = nullptr;
    eng::GameObject* o = Pending("Warning");
    auto* w = o->AddComponent<PlayOnEnterExitPlayzone>();
    w->_zoneDetector = detector;
    w->_player = MarkerPlayer("WarnFx", marker);
    o->SetActive(true);
    // Entering a first zone must not play the warning; only the drop from 1 to 0 does.
    detector->SetControlZonesCount(1);
    EXPECT_FALSE(marker->ActiveSelf());
    detector->SetControlZonesCount(0);
    EXPECT_TRUE(marker->ActiveSelf()) << "left the area";
    detector->SetControlZonesCount(1);
    EXPECT_FALSE(marker->ActiveSelf()) << "back: the warning is reset";
    // The marker is hidden at this point, so a hook that still listened would show it on the next
    // drop to 0.
    w->SetEnabled(false);
    detector->SetControlZonesCount(0);
    EXPECT_FALSE(marker->ActiveSelf()) << "a disabled hook follows nothing";
}

}  // namespace
