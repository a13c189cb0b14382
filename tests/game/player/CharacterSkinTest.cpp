// The hover-board character's skin: it runs the character's per-frame steps from its animator,
// picks the standing or the running jump by speed, plays hits on the upper or the whole body,
// hands back to Idle when a dig ends, and takes a weapon's clips only where the weapon has them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/AnimationModule.h"
#include "engine/core/Asset.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenModule.h"
#include "game/player/Character.h"
#include "game/player/CharacterSkin.h"
#include "game/player/SkinsMetaData.h"
#include "game/player/WeaponForOldController.h"
#include "tests/support/TestWorld.h"

namespace {

// The comma expression runs both AddRegistrar calls during static initialisation, before any test
// builds its world; the trailing true just gives the variable a value.
bool g_registered = (testing_support::AddRegistrar(&eng::RegisterPhysicsComponents),
                     testing_support::AddRegistrar(&eng::RegisterAnimationComponents), true);

// The character, the skin data, the controls and the input devices keep process-wide state that
// outlives a test's world. Run, for one, leaves W pressed, and without this the next test would
// start with the key held.
void ClearStatics() {
    Character::ResetStatics();
    SkinsMetaData::ResetStatics();
    Controls::ResetForTests();
    eng::input::InputSystem::Reset();
    eng::input::ResetDevices();
}
struct StaticsGuard {
    StaticsGuard() { ClearStatics(); }
    ~StaticsGuard() { ClearStatics(); }
};

// The ground box is 1 high and centred at y -0.5, so its top lies at y 0 and the hero starts 1
// above it. "_hitOverlap" names its target by id, and that object is declared further down, among
// the hero's children.
const char* kScene = R"({"objects":[
  {"name":"Ground","position":[0,-0.5,0],"scale":[40,1,40],"components":[{"type":"BoxCollider"}]},
  {"id":"hero","name":"Character","position":[0,1,0],"layer":8,"components":[
    {"type":"Rigidbody","mass":1,"constraints":112},
    {"type":"SphereCollider","radius":0.4},
    {"type":"Character","_hoverSpring":400,"_hoverDamper":40,"_jumpPower":5,"_speed":6,"_groundLayers":1,
     "_hitOverlap":{"ref":"hand"}}],
   "children":[{"id":"hand","name":"Hand","position":[0,0,0.9],"scale":[0.6,0.6,0.6]},
               {"instance":"templates/HoverSkinBlue.json","name":"Skin"}]}
]})";

struct SkinAnimation : ::testing::Test {
    // Declared before the world, so it is built first and destroyed last: the statics are cleared
    // before the world exists and again once it is gone.
    StaticsGuard guard;
    testing_support::TestWorld tw;
    Character* c = nullptr;
    CharacterSkin* skin = nullptr;

    SkinAnimation() {
        tw.engine().AddModule<eng::PhysicsModule>();
        tw.engine().AddModule<eng::AnimationModule>();
        tw.engine().AddModule<eng::TweenModule>();
        tw.engine().AddModule<eng::input::InputModule>();
    }
    // Character::Instance is set by loading the scene, so it is read after the load. The second of
    // stepping lets the hero settle over the ground before a test acts on it.
    void SetUp() override {
        tw.LoadSceneText(kScene);
        c = Character::Instance.Get();
        ASSERT_TRUE(c);
        skin = c->GetComponentInChildren<CharacterSkin>();
        ASSERT_TRUE(skin);
        tw.StepSeconds(1);
    }
    eng::MixerLayer& Upper() { return skin->_mixer.Get()->Layer(1); }
    // The null check comes first because two missing states would compare equal and pass for a
    // playing clip.
    bool UpperPlays(const std::shared_ptr<eng::ClipSetup>& t) {
        eng::AnimState* s = Upper().CurrentState();
        return s && s == Upper().GetState(t.get());
    }
    void Run(float seconds) {
        eng::input::PressKey(eng::input::Key::W, true);
        tw.StepSeconds(seconds);
    }
};

TEST_F(SkinAnimation, TheSkinsAnimatorRunsTheCharactersStepsAndTheRunBlendFollowsItsSpeed) {
    // With no key pressed the base layer already plays the run mixer, so standing and running
    // share one blend and differ in its parameter.
    EXPECT_EQ(skin->_mixer.Get()->Layer(0).CurrentState(), skin->RunMixer());
    Run(1.5f);
    EXPECT_TRUE(c->StateMachine.IsInState<Character::RunState>()) << "the stick never reached the state machine";
    EXPECT_NEAR(skin->RunMixer()->Parameter(), c->GetScaledSpeed(), 0.05f);
    // A parameter and a speed both stuck at 0 would pass the comparison above; this rules that
    // out.
    EXPECT_GT(skin->RunMixer()->Parameter(), 0.5f);
}

TEST_F(SkinAnimation, AStandingJumpAndARunningJumpPlayTheirOwnClipsThenTheLanding) {
    // Told apart: the running jump gets a clip of its own here.
    skin->_jumpClipTransition = eng::Assets::Load<eng::ClipSetup>("clips/transitions/SkinRun.json");
    c->Jump({});
    // Checked without a step in between: the clip and its mask must be set inside the Jump call
    // itself.
    EXPECT_TRUE(UpperPlays(skin->_jumpStandClipTransition));
    EXPECT_EQ(Upper().Mask(), skin->_fullBodyMask.get());
    tw.StepSeconds(2);
    ASSERT_TRUE(c->StateMachine.IsInState<Character::RunState>() || c->StateMachine.IsInState<Character::IdleState>());
    Run(1.5f);
    ASSERT_GT(c->GetScaledSpeed(), 0.3f);
    c->Jump({});
    EXPECT_TRUE(UpperPlays(skin->_jumpClipTransition));
    // A tenth of a second past the clip's length, so that its end has been handled and the landing
    // clip has started.
    tw.StepSeconds(skin->_jumpClipTransition->Length() + 0.1f);
    EXPECT_TRUE(UpperPlays(skin->_jumpEndClipTransition)) << "no landing after the jump clip";
}

TEST_F(SkinAnimation, AHitWhileRunningMovesTheUpperBodyAndAStandingHitTheWholeBody) {
    c->Hit({});
    EXPECT_TRUE(UpperPlays(skin->HitClipTransition));
    EXPECT_EQ(Upper().Mask(), skin->_fullBodyMask.get());
    // The state is forced with no key pressed and no step taken, so the mask must follow the
    // state, not real movement.
    c->StateMachine.SetState<Character::RunState>();
    c->Hit({});
    EXPECT_EQ(Upper().Mask(), skin->_topBodyMask.get());
}

TEST_F(SkinAnimation, ADigReturnsToIdleWhenItsClipEnds) {
    // No IHittable in this scene: the hit is a plain one and Action waits for another change...
    c->Hit({});
    ASSERT_TRUE(c->StateMachine.IsInState<Character::ActionState>());
    EXPECT_FALSE(c->SAction()->IsStoppingAction);
    tw.StepSeconds(skin->HitClipTransition->Length() + 0.2f);
    EXPECT_TRUE(c->StateMachine.IsInState<Character::ActionState>());
    // ...while a stopping action ends with its clip.
    c->StateMachine.SetState<Character::IdleState>();
    skin->Dig();
    c->StateMachine.SetState<Character::ActionState>();
    // Set after entering the state, so nothing done on entry can overwrite it before the clip runs
    // out.
    c->SAction()->IsStoppingAction = true;
    tw.StepSeconds(skin->DigClipTransition->Length() + 0.2f);
    EXPECT_TRUE(c->StateMachine.IsInState<Character::IdleState>());
}

TEST_F(SkinAnimation, AWeaponReplacesOnlyTheClipsItHas) {
    eng::GameObject* gun = tw.Create("Weapon");
    auto* weapon = gun->AddComponent<WeaponForOldController>();
    weapon->_hitClipTransition = eng::Assets::Load<eng::ClipSetup>("clips/transitions/SkinRun.json");
    skin->UpdateWeaponData(weapon);
    // The weapon was given a hit clip and nothing else, so the dig must still be the skin's own.
    EXPECT_EQ(skin->DigClipTransition, skin->_digClipTransition) << "a weapon without a dig clip replaced the dig";
    EXPECT_EQ(skin->HitClipTransition.get(), weapon->_hitClipTransition.get());
    // A null weapon is valid input and puts the skin's own clips back.
    skin->UpdateWeaponData(nullptr);
    EXPECT_EQ(skin->HitClipTransition, skin->_hitClipTransition);
}

}  // namespace
