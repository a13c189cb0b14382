// The shipped player's death and return, run on the game scene: the timeline a player sees
// (down, dissolved, moved to a spawn point, up again invulnerable), a death during the return,
// the hurt flash, and the teleports, the kill and the vehicle switch that work on the same body.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/camera/CameraModule.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/ik/HitReactionSolver.h"
#include "engine/physics/Collider.h"
#include "engine/ik/IkModule.h"
#include "engine/puppet/PuppetModule.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiModule.h"
#include "game/GameModules.h"
#include "game/core/world/CharSpawnPoints.h"
#include "game/player/PlayerDamage.h"
#include "game/player/PlayerDeath.h"
#include "game/player/PlayerTP.h"
#include "game/player/Suicide.h"
#include "game/player/TPRandom.h"
#include "game/player/ToggleCharacterController.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace {

// Runs the shipped game scene with the player moved clear of the spawn points, and checks the
// return against a clock that starts at the last death. Die() marks the moment and kills; At()
// steps the world up to a time counted from that mark, so a test reads as a timeline. The pointers
// are looked up once after the load and belong to the scene. Static state is cleared before the
// scene is built and again after each test, because the player, controls and input live in
// statics.
class PlayerDeathScene : public ::testing::Test {
protected:
    // The scene text is edited before it is loaded, so the player starts at its new place instead
    // of being teleported there. Log capture begins only after the settling frames, which keeps
    // start-up lines out of what the tests search.
    PlayerDeathScene() {
        player_test::ClearStatics();
        InstallGameModules(tw.engine(), false);  // as the game installs them
        std::string text;
        EXPECT_TRUE(eng::Paths::ReadFile(eng::Paths::AssetPath("scenes/GameScene.json"), text));
        eng::Json json = eng::Json::parse(text);
        // Away from every spawn point, so the return is seen.
        for (eng::Json& o : json["objects"])
            if (o.value("id", "") == "player") o["position"] = {3, 0, 3};
        eng::Scene* scene = tw.LoadSceneText(json.dump(), "GameScene.json");
        tw.world().OnSceneLoaded.Raise(*scene);
        eng::GameObject* player = tw.world().Find("Player");
        health = player->GetComponent<Health>();
        death = player->GetComponent<PlayerDeath>();
        damage = player->GetComponent<PlayerDamage>();
        body = tw.world().Find("Player/Body")->GetComponent<eng::Rigidbody>();
        puppet = tw.world().Find("Player/Puppet")->GetComponent<eng::RagdollPuppet>();
        part = tw.world().Find("Player/Body/Character/Hips/Spine/Body")->GetComponent<eng::Renderer>();
        tw.Step(30);  // settled
        eng::Log::Capture(true);
        eng::Log::ClearCaptured();
    }
    ~PlayerDeathScene() override {
        eng::Log::Capture(false);
        player_test::ClearStatics();
    }

    // The time is taken before the kill, so anything the kill starts at once counts from zero.
    // KillNow also works on an invulnerable player, which the second death below relies on.
    void Die() {
        _deathAt = eng::Time::GameTime();
        health->KillNow();
    }
    // Steps to `seconds` after the last death.
    void At(float seconds) {
        // Steps whole frames and stops at the first one at or past the target; the 1e-6 keeps
        // rounding in the summed time from costing an extra frame. A time already passed steps
        // nothing. Since a stop can fall slightly late, the tests look about 0.05 s to either side
        // of an event, such as 2.95 and 3.05 for one at 3 s.
        const double target = _deathAt + seconds;
        while (eng::Time::GameTime() + 1e-6 < target) tw.Step();
    }
    // Distance from the moving body to the nearest spawn point, whichever one the return picks.
    // With an empty list the result stays at 1e9.
    float SpawnDistance() const {
        float best = 1e9f;
        for (const eng::Ref<eng::Transform>& p : CharSpawnPoints::CurrentInstance->_points)
            best = std::min(best, eng::Distance(body->Position(), p->Position()));
        return best;
    }
    // Compares the first muscle's body with the mover's body. The two are separate rigid bodies,
    // so a teleport that moves just one of them shows up here as a large distance.
    float RagdollOffset() const {
        return eng::Distance(puppet->Muscles()[0].body->Position(), body->Position());
    }
    eng::Transform* Place(eng::Vector3 p, float yaw = 0) {
        eng::GameObject* g = tw.Create("Place");
        g->transform().SetPositionAndRotation(p, eng::Euler(0, yaw, 0));
        return &g->transform();
    }
    // The material is fetched anew on each call because the death sequence and the hurt flash swap
    // what the renderer wears; a kept pointer would go on reading the old one.
    float Dissolve() { return part->GetMaterials()[0]->GetFloat("_Dissolve"); }

    Health* health = nullptr;
    PlayerDeath* death = nullptr;
    PlayerDamage* damage = nullptr;
    eng::Rigidbody* body = nullptr;
    eng::RagdollPuppet* puppet = nullptr;
    eng::Renderer* part = nullptr;
    testing_support::TestWorld tw;

private:
    double _deathAt = 0;
};

}  // namespace

// The timeline from the death: dissolving from 2 s to 3 s, then kinematic with the puppet off,
// moved by 3.55 s, alive again at about 4 s, and back in its own materials at about 5.5 s. The
// invulnerability outlasts the sequence.
TEST_F(PlayerDeathScene, ComesBackAtASpawnPointFullAndInvulnerableAfterFiveAndAHalfSeconds) {
    ASSERT_NE(death, nullptr);
    ASSERT_NE(damage, nullptr);
    // Read before the death, while the part still wears its own material, to compare once the swap
    // is undone.
    const eng::Color colour = part->GetMaterials()[0]->color();
    // Without this distance at the start, the later checks that the body has moved to a spawn
    // point would prove nothing.
    ASSERT_GT(SpawnDistance(), 1.0f);
    Die();
    EXPECT_TRUE(eng::Log::Contains("Player death"));
    EXPECT_TRUE(eng::Log::Contains("Analytics: Death"));
    EXPECT_EQ(puppet->State(), eng::PuppetState::Dead);
    EXPECT_TRUE(death->Respawning());

    At(1.95f);
    EXPECT_EQ(Dissolve(), 0.0f);
    // Half of the one-second fade has passed, where an out-sine gives sin(45°), about 0.71; 0.3 is
    // a loose bound that allows for frame timing.
    At(2.5f);
    EXPECT_GT(Dissolve(), 0.3f);  // out-sine: past halfway at half time
    At(2.95f);
    EXPECT_FALSE(body->IsKinematic());
    At(3.05f);
    EXPECT_NEAR(Dissolve(), 1.0f, 1e-3f);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(puppet->Enabled());
    EXPECT_GT(SpawnDistance(), 1.0f);
    // The body is moved while still dead and kinematic, so nothing can push it off the point and 1
    // cm is enough tolerance. Once it is dynamic again, the last position check allows 0.5 m.
    At(3.55f);
    EXPECT_LT(SpawnDistance(), 0.01f);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_TRUE(health->IsDead);
    At(4.05f);
    EXPECT_FALSE(health->IsDead);
    EXPECT_EQ(health->HP, health->TotalHP);
    EXPECT_TRUE(health->IsInvul());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(puppet->Enabled());
    EXPECT_EQ(puppet->Mode(), eng::PuppetMode::Active);
    EXPECT_EQ(puppet->State(), eng::PuppetState::Alive);
    EXPECT_LT(RagdollOffset(), 1.5f) << "the ragdoll was left where the body fell";
    // Alive and movable for over a second already, yet the sequence still counts as running
    // because the dissolve has not finished fading back.
    At(5.45f);
    EXPECT_TRUE(death->Respawning());
    EXPECT_GT(Dissolve(), 0.0f);
    At(5.55f);
    EXPECT_FALSE(death->Respawning());
    // The body's own materials came back: the part keeps its colour, solid.
    EXPECT_EQ(Dissolve(), 0.0f);
    EXPECT_EQ(part->GetMaterials()[0]->color(), colour);

    health->ApplyDamage(500);
    EXPECT_EQ(health->HP, health->TotalHP);
    // Ten seconds of invulnerability counted from the revival at about 4 s, not from the death,
    // end at about 14 s.
    At(13.9f);
    EXPECT_TRUE(health->IsInvul());
    At(14.1f);
    EXPECT_FALSE(health->IsInvul());
    At(15.0f);
    EXPECT_LT(SpawnDistance(), 0.5f);  // stood up where it came back
    EXPECT_EQ(eng::Log::Errors(), 0);
}

// With both materials set, the sequence wears copies of the first while it runs and the second
// itself at the end. Pointer comparison tells them apart.
TEST_F(PlayerDeathScene, SetMaterialsAreWornForTheDissolveAndAtTheEnd) {
    auto dissolve = std::make_shared<eng::Material>();
    auto solid = std::make_shared<eng::Material>();
    death->_dissolveMaterial = dissolve;
    death->_defaultMaterial = solid;
    Die();
    At(2.05f);
    // Each renderer dissolves its own copy of the dissolve material.
    EXPECT_NE(part->SharedMaterial(), solid);
    EXPECT_EQ(dissolve->GetFloat("_Dissolve"), 0.0f);
    At(2.5f);
    EXPECT_GT(Dissolve(), 0.3f);
    At(5.45f);
    EXPECT_NE(part->SharedMaterial(), solid);
    At(5.55f);
    EXPECT_EQ(part->SharedMaterial(), solid);
}

// The second death comes at 4.5 s, after the revival but before the first sequence ends. From
// there At() counts anew, and the steps must fall at the same times as after a first death. Steps
// left over from the first sequence would show as a body let go or materials restored too early.
TEST_F(PlayerDeathScene, DyingAgainDuringTheReturnRestartsTheWholeSequence) {
    auto solid = std::make_shared<eng::Material>();
    death->_defaultMaterial = solid;
    Die();
    At(4.5f);
    ASSERT_FALSE(health->IsDead);
    Die();  // through the invulnerability: the return is a new one from here
    EXPECT_EQ(puppet->State(), eng::PuppetState::Dead);
    At(1.5f);  // 6 s after the first death: the first sequence would be over
    EXPECT_TRUE(death->Respawning());
    EXPECT_NE(part->SharedMaterial(), solid);
    At(2.95f);
    EXPECT_FALSE(body->IsKinematic());
    At(3.05f);
    EXPECT_TRUE(body->IsKinematic());
    At(3.95f);
    EXPECT_TRUE(health->IsDead);
    At(4.05f);
    EXPECT_FALSE(health->IsDead);
    EXPECT_FALSE(body->IsKinematic());
    At(5.45f);
    EXPECT_NE(part->SharedMaterial(), solid);
    At(5.55f);
    EXPECT_EQ(part->SharedMaterial(), solid);
    EXPECT_FALSE(death->Respawning());
}

// The second hit comes 0.15 s into the flash and restarts its 0.2 s, so red lasts until 0.35 s:
// still on at 0.30 s, gone at 0.40 s. Had that hit stored the red material as the one to return
// to, the comparison with the worn one would fail.
TEST_F(PlayerDeathScene, HurtFlashesRedForAFifthOfASecondButNotWhileDead) {
    const std::shared_ptr<eng::Material> worn = part->GetMaterials()[0];
    health->ApplyDamage(10);
    EXPECT_EQ(part->SharedMaterial(), damage->_damagedMaterial);
    tw.StepSeconds(0.15f);
    health->ApplyDamage(10);  // a second hit keeps the flash and the materials to go back to
    tw.StepSeconds(0.15f);
    EXPECT_EQ(part->SharedMaterial(), damage->_damagedMaterial);
    tw.StepSeconds(0.1f);
    EXPECT_EQ(part->SharedMaterial(), worn);

    Die();
    At(2.5f);  // dissolving
    // Raising the event directly reaches its listeners without depending on whether ApplyDamage
    // accepts a hit on a dead player.
    health->OnDamaged.Raise();  // a hit the body still reports while down
    EXPECT_NE(part->SharedMaterial(), damage->_damagedMaterial);
    At(6.0f);
    // The return is over by 6 s but its invulnerability is not, so it has to be dropped for the
    // damage to count.
    health->SetInvul(false);
    health->ApplyDamage(10);
    EXPECT_EQ(part->SharedMaterial(), damage->_damagedMaterial);
}

// Twenty seconds in half-second frames run well past the ten that a return grants, which tells the
// two durations apart without playing out the ten hours.
TEST_F(PlayerDeathScene, SetInvulLastsTenHours) {
    death->SetInvul();
    tw.StepSeconds(20.0f, 0.5f);
    health->ApplyDamage(1000);
    EXPECT_FALSE(health->IsDead);
    EXPECT_TRUE(health->IsInvul());
}

TEST_F(PlayerDeathScene, ASeatTeleportKeepsTheBodyKinematicUntilTheReturnLetsItGo) {
    PlayerTP* tp = tw.world().Find("Player")->GetComponent<PlayerTP>();
    ASSERT_NE(tp, nullptr);
    tp->Telepotr(Place({2, 3, 8}, 90), true);
    EXPECT_FALSE(body->IsKinematic());  // waits for the physics step
    tw.Step(2);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(puppet->Enabled());
    EXPECT_LT(eng::Distance(body->Position(), {2, 3, 8}), 1e-3f);
    // An ordinary teleport lets the body go after about one second, as the second half of this
    // test shows, so three seconds are enough to reveal a release that should not come.
    tw.StepSeconds(3.0f);
    EXPECT_TRUE(body->IsKinematic()) << "a kept body was let go";
    EXPECT_LT(eng::Distance(body->Position(), {2, 3, 8}), 1e-3f);

    tp->Telepotr(Place({-2, 0.3f, 2}), false);
    tw.StepSeconds(0.9f);
    EXPECT_TRUE(body->IsKinematic());
    tw.StepSeconds(0.2f);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(puppet->Enabled());
    EXPECT_EQ(puppet->Mode(), eng::PuppetMode::Active);
    EXPECT_EQ(puppet->State(), eng::PuppetState::Alive);
    tw.StepSeconds(2.0f);
    EXPECT_LT(eng::Distance(body->Position(), {-2, 0.3f, 2}), 0.5f);
    EXPECT_LT(RagdollOffset(), 1.5f);
}

// The same Activate() call picks its target by whether the player is aboard, so both cases run on
// one component.
TEST_F(PlayerDeathScene, TPRandomSendsThePlayerOnFootAndTheTitanWhenRidden) {
    auto* tpRandom = tw.Create("TP")->AddComponent<TPRandom>();
    tpRandom->Activate();  // no Titan: the player goes
    tw.StepSeconds(1.5f);
    EXPECT_LT(SpawnDistance(), 0.5f);
    EXPECT_FALSE(body->IsKinematic());

    eng::GameObject* titan = tw.Create("Titan");
    titan->transform().SetPosition({20, 0, 20});
    auto* titanBody = titan->AddComponent<eng::Rigidbody>();
    titanBody->SetKinematic(true);
    auto* zone = titan->AddComponent<AvailableZoneDetector>();
    // A count above zero is needed to see the teleport reset it.
    zone->SetControlZonesCount(2);
    tpRandom->_titanRB = titanBody;
    tpRandom->_titanZoneDetector = zone;
    // The first half left the player at a spawn point. Moving it away again lets the last check
    // tell whether it was sent a second time.
    PlayerTP::MoveWithRagdoll(*body, puppet, {3, 0.2f, 3}, eng::QuatIdentity());
    tw.Step(10);
    ToggleCharacterController::Instance->DisableCharacter();  // boarded
    tpRandom->Activate();
    tw.StepSeconds(1.5f);
    float nearest = 1e9f;
    for (const eng::Ref<eng::Transform>& p : CharSpawnPoints::CurrentInstance->_points)
        nearest = std::min(nearest, eng::Distance(titan->transform().Position(), p->Position()));
    EXPECT_LT(nearest, 1e-3f);
    EXPECT_EQ(zone->ControlZonesCount(), 0);
    EXPECT_GT(SpawnDistance(), 1.0f) << "the player was sent instead of the Titan";
}

// Boarding switches off the body's object and the controls, and leaving must bring back both. The
// three seconds afterwards let the body be released and settle, hence the 0.5 m tolerance.
TEST_F(PlayerDeathScene, LeavingAVehicleBringsTheBodyBackAtTheExitPoint) {
    ToggleCharacterController* toggle = ToggleCharacterController::Instance.Get();
    ASSERT_NE(toggle, nullptr);
    UserControlThirdPerson* controls = UserControlThirdPerson::Player.Get();
    toggle->DisableCharacter();
    EXPECT_FALSE(body->gameObject().ActiveSelf());
    EXPECT_FALSE(controls->Enabled());
    tw.StepSeconds(1.0f);
    ToggleCharacterController::EnableCharacterS(Place({-3, 0.3f, 5}));
    EXPECT_TRUE(body->gameObject().ActiveSelf());
    EXPECT_TRUE(controls->Enabled());
    tw.StepSeconds(3.0f);
    EXPECT_LT(eng::Distance(body->Position(), {-3, 0.3f, 5}), 0.5f);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_FALSE(health->IsDead);
}

// Unlike KillNow, this way of dying respects invulnerability.
TEST_F(PlayerDeathScene, SuicideKillsThePlayerUnlessInvulnerable) {
    auto* suicide = tw.Create("Button")->AddComponent<Suicide>();
    health->SetInvul(true);
    suicide->Run();
    EXPECT_FALSE(health->IsDead);
    health->SetInvul(false);
    suicide->Run();
    EXPECT_TRUE(health->IsDead);
    EXPECT_TRUE(death->Respawning());
    UserControlThirdPerson::Player = nullptr;
    suicide->Run();  // no player: nothing to do
}

// The crate starts 2 m behind the body and 1 m up, and flies level at 10 m/s because its gravity
// is off, so it arrives in about 0.2 s. The reaction is polled each frame because it passes, and
// the loop stops at the first sign of it.
TEST_F(PlayerDeathScene, AThrownCrateMakesThePlayerFlinch) {
    auto* reaction = tw.world().Find("Player/Body/Character")->GetComponent<eng::HitReactionSolver>();
    ASSERT_NE(reaction, nullptr);
    eng::GameObject* crate = tw.Create("Crate");
    crate->transform().SetPosition(body->Position() + eng::Vector3{0, 1.0f, -2.0f});
    crate->AddComponent<eng::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* rb = crate->AddComponent<eng::Rigidbody>();
    rb->SetMass(20);
    rb->SetUseGravity(false);
    tw.Step();
    rb->SetVelocity({0, 0, 10});
    bool flinched = false;
    for (int i = 0; i < 40 && !flinched; ++i) {
        tw.Step();
        flinched = reaction->InProgress();
    }
    EXPECT_TRUE(flinched);
}
