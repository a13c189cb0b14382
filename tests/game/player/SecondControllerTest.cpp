// The second (hover-board) controller: its hover, run, jump timing, board jump, hits and digs,
// wall jump, the held stick while locked; and the skin store's save, exactly as written.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Prefs.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenModule.h"
#include "game/player/Character.h"
#include "game/player/CharacterSkin.h"
#include "game/player/ClimbTrigger.h"
#include "game/player/IHittable.h"
#include "game/player/SkinsMetaData.h"
#include "tests/support/TestWorld.h"

// A dig target that counts what it takes.
class HittableBlock : public eng::Component, public IHittable {
    ENG_COMPONENT(HittableBlock, eng::Component)
public:
    // No fields are described, so scene text can name the component but sets nothing on it.
    static void Describe(eng::Schema<HittableBlock>&) {}
    // Hits are counted apart from the damage, so one dig of 7 can be told from several smaller
    // ones.
    void TakeDamage(int damage) override {
        taken += damage;
        ++hits;
    }
    int taken = 0, hits = 0;
};

namespace {

using eng::Vector3;

// Runs during static initialisation, before a test builds its world, because the scene text below
// names these component types. The comma expression ends in true to give the variable a value.
bool g_registered = (testing_support::AddRegistrar(&eng::RegisterPhysicsComponents),
                     testing_support::AddRegistrar([] { eng::TypeOf<HittableBlock>(); }), true);

// The devices are reset along with the statics, so a key that a test leaves pressed does not steer
// the character in the next one.
void ClearStatics() {
    Character::ResetStatics();
    SkinsMetaData::ResetStatics();
    Controls::ResetForTests();
    eng::input::InputSystem::Reset();
    eng::input::ResetDevices();
}
// Declared as the first member of each fixture, it is built before the world and destroyed after
// it. The statics are thus clean before any component exists, and cleared once more when the
// world's components are gone.
struct StaticsGuard {
    StaticsGuard() { ClearStatics(); }
    ~StaticsGuard() { ClearStatics(); }
};

// Ground, the Character standing on its hover (rest height 1) facing +z, a dig target 1 m ahead.
const char* kScene = R"({"objects":[
  {"name":"Ground","position":[0,-0.5,0],"scale":[40,1,40],"components":[{"type":"BoxCollider"}]},
  {"id":"block","name":"Block","position":[0,1,1.2],"scale":[0.5,0.5,0.5],"components":[
    {"type":"BoxCollider"},{"type":"HittableBlock"}]},
  {"name":"Board","active":false},
  {"id":"hero","name":"Character","position":[0,1,0],"layer":8,"components":[
    {"type":"Rigidbody","mass":1,"constraints":112},
    {"type":"SphereCollider","radius":0.4},
    {"type":"Character","_hoverSpring":400,"_hoverDamper":40,"_hoverBoardSpring":400,"_hoverBoardDamper":40,
     "_hoverBoardHeight":1.2,"_jumpPower":5,"_hoverBoardJumpPower":4,"_speed":6,"Damage":7,
     "_hitOverlap":{"ref":"hand"},"_boardHolder":{"ref":"board"},"_groundLayers":1}],
   "children":[{"id":"hand","name":"Hand","position":[0,0,0.9],"scale":[0.6,0.6,0.6]}]}
]})";

// Loads the hover scene, counts the three hit events and leaves the character settled before each
// test body runs. Tests choose between Frames(), which also runs the state machine, and tw.Step(),
// which runs the engine alone.
struct SecondController : ::testing::Test {
    StaticsGuard guard;
    testing_support::TestWorld tw;
    Character* c = nullptr;
    eng::Rigidbody* body = nullptr;
    HittableBlock* block = nullptr;
    int digs = 0, hits = 0, hitIdles = 0;

    SecondController() {
        tw.engine().AddModule<eng::PhysicsModule>();
        tw.engine().AddModule<eng::TweenModule>();
        tw.engine().AddModule<eng::input::InputModule>();
    }
    // The scene is loaded here and not in the constructor, because ASSERT_TRUE returns from its
    // function and cannot be used in a constructor.
    void SetUp() override {
        std::string scene = kScene;
        // Gives the Board object the id that the character's _boardHolder refers to. 31 is the
        // exact length of the text replaced, so the search string, the count and the scene text
        // must change together.
        scene.replace(scene.find(R"({"name":"Board","active":false})"), 31, R"({"id":"board","name":"Board","active":false})");
        tw.LoadSceneText(scene);
        c = Character::Instance.Get();
        ASSERT_TRUE(c);
        body = c->Body();
        block = tw.FindInScene("Block")->GetComponent<HittableBlock>();
        c->OnDig.Add(this, [this] { ++digs; });
        c->OnHit.Add(this, [this] { ++hits; });
        c->OnHitIdle.Add(this, [this] { ++hitIdles; });
        Settle();
    }
    // Frames as the skin would run them: the state machine once per frame.
    void Frames(int n) {
        // The engine steps first and StateRun follows, so each state decision sees the physics and
        // input of its own frame.
        for (int i = 0; i < n; ++i) {
            tw.Step();
            c->StateRun();
        }
    }
    // Ninety frames let the hover spring come to rest, so that height and grounding are steady
    // when a test begins.
    void Settle() { Frames(90); }
    static eng::input::CallbackContext Press() { return {}; }
    template <class S>
    bool In() const {
        return c->StateMachine.IsInState<S>();
    }
};

// The block stands in the way of a run along +z, so it is removed first. Full stick must settle at
// _speed, 6 m/s, which GetScaledSpeed reports as 6 / 6 = 1.
TEST_F(SecondController, ItHoversAtItsRestHeightAndRunsAlongItsFacingAtTheSpeedLimit) {
    eng::Destroy(&block->gameObject());  // open ground ahead
    EXPECT_TRUE(c->IsGrounded());
    EXPECT_NEAR(c->transform().Position().y, 1.0f, 0.05f);
    EXPECT_TRUE(In<Character::IdleState>());
    eng::input::PressKey(eng::input::Key::W, true);
    Frames(120);
    EXPECT_TRUE(In<Character::RunState>());
    EXPECT_NEAR(Character::TopDownLength(body->Velocity()), 6.0f, 0.2f) << "full stick settles at the limit";
    EXPECT_NEAR(c->GetScaledSpeed(), 1.0f, 0.05f);
    eng::input::PressKey(eng::input::Key::W, false);
    Frames(60);
    EXPECT_TRUE(In<Character::IdleState>());
    EXPECT_LT(Character::TopDownLength(body->Velocity()), 0.2f);
}

// Steps the world without StateRun. The held key would lead to the run state if transitions were
// made, while the steady height shows that the hover force comes from the physics step.
TEST_F(SecondController, WithoutASkinOnlyThePhysicsStepsRun) {
    eng::input::PressKey(eng::input::Key::W, true);
    tw.Step(60);  // no skin: nothing runs the state machine's per-frame step
    EXPECT_TRUE(In<Character::IdleState>()) << "a transition ran without a skin";
    EXPECT_NEAR(c->transform().Position().y, 1.0f, 0.05f) << "the hover stopped";
}

TEST_F(SecondController, WhileLockedItKeepsTheLastStickValue) {
    eng::input::PressKey(eng::input::Key::W, true);
    Frames(30);
    // The lock comes before the key is released, so the value it holds is full forward. After
    // unlocking, two frames are enough for the released stick to be read and the run to end.
    c->LockMovement();
    eng::input::PressKey(eng::input::Key::W, false);
    Frames(60);
    EXPECT_TRUE(In<Character::RunState>()) << "the released stick was read while locked";
    c->UnlockMovement();
    Frames(2);
    EXPECT_TRUE(In<Character::IdleState>());
}

// Twenty steps that ignore the ground plus five grounded ones make 25 the least possible count.
// With a mass of 1 and a _jumpPower of 5 the body leaves at about 5 m/s.
TEST_F(SecondController, AJumpIgnoresTheGroundForTwentyStepsThenEndsInRunAfterFiveGroundedSteps) {
    c->Jump(Press());
    EXPECT_TRUE(In<Character::JumpState>());
    EXPECT_NEAR(body->Velocity().y, 5.0f, 0.3f);
    int steps = 0;
    // StateRun is not called here, so the change from jump to run has to come from the physics
    // step. The cap of 300 ends the loop if the landing never comes.
    while (!In<Character::RunState>() && steps < 300) {
        tw.Step(1, 0.02f);  // one physics step a frame
        ++steps;
    }
    EXPECT_TRUE(In<Character::RunState>());
    EXPECT_GE(steps, 25);
    EXPECT_LT(steps, 120) << "the jump never landed";
    // In the air without a climb a jump does nothing.
    c->JumpForced(3);
    tw.Step(1, 0.02f);
    // The speed is sampled while rising, and five more steps of gravity lower it by about 1 m/s. A
    // jump push of 5 m/s would lift it above the sample, so a lower value proves that there was
    // none.
    const float vy = body->Velocity().y;
    for (int i = 0; i < 5; ++i) tw.Step(1, 0.02f);
    ASSERT_FALSE(c->IsGrounded());
    c->Jump(Press());
    EXPECT_LT(body->Velocity().y, vy) << "a jump in the air pushed";
}

// With _hoverBoardJumpPower at 4 the push is 4 up and 3 * 4 = 12 forward. The Board object is
// shown and hidden together with the state, and stepping off leads to the run state, not to idle.
TEST_F(SecondController, TheBoardJumpsThreeTimesItsPowerForwardAndStaysOnTheBoard) {
    c->ToggleHoverBoard();
    EXPECT_TRUE(In<Character::HoverBoardState>());
    EXPECT_TRUE(tw.FindInScene("Board")->ActiveInHierarchy());
    Frames(60);
    ASSERT_TRUE(c->IsGrounded());
    // The gain is measured against the speed just before the jump, so what the hover spring leaves
    // over does not blur the tight tolerance.
    const Vector3 before = body->Velocity();
    c->Jump(Press());
    const Vector3 gain = body->Velocity() - before;
    EXPECT_NEAR(gain.y, 4.0f, 1e-3f);
    EXPECT_NEAR(gain.z, 12.0f, 1e-3f);
    EXPECT_TRUE(In<Character::HoverBoardState>());
    c->ToggleHoverBoard();
    EXPECT_TRUE(In<Character::RunState>());
    EXPECT_FALSE(tw.FindInScene("Board")->ActiveInHierarchy());
}

// The three frames of running give the body some speed, so that the braking can be seen. The Hand
// sits 0.9 m ahead and the block's near face at 1.2 - 0.25 = 0.95 m, which puts the block within
// reach.
TEST_F(SecondController, ADigDamagesOnceTurnsBrakesAndReturnsToIdleWhenItsAnimationEnds) {
    eng::input::PressKey(eng::input::Key::W, true);
    Frames(3);
    eng::input::PressKey(eng::input::Key::W, false);
    c->Hit(Press());
    EXPECT_EQ(block->hits, 1);
    EXPECT_EQ(block->taken, 7);
    EXPECT_EQ(digs, 1);
    ASSERT_TRUE(In<Character::ActionState>());
    EXPECT_TRUE(c->SAction()->IsStoppingAction);
    c->Hit(Press());
    EXPECT_EQ(block->hits, 1) << "a hit during the action dug again";
    Frames(30);
    EXPECT_LT(Character::TopDownLength(body->Velocity()), 0.05f);
    // No animation plays in this scene, so its end is reported by hand. It ends the action because
    // a dig marks it as stopping.
    c->SAction()->AnimationExit();
    EXPECT_TRUE(In<Character::IdleState>());
}

// The same miss raises OnHitIdle from a stand and OnHit from a run. As its action is not a
// stopping one, the end of the animation does not leave it, and the test sets the run state
// itself.
TEST_F(SecondController, AHitWithNothingToDigSaysWhetherItStoodAndDoesNotStop) {
    eng::Destroy(&block->gameObject());
    Frames(2);
    c->Hit(Press());
    EXPECT_EQ(hitIdles, 1);
    EXPECT_EQ(hits, 0);
    ASSERT_TRUE(In<Character::ActionState>());
    EXPECT_FALSE(c->SAction()->IsStoppingAction);
    c->SAction()->AnimationExit();
    EXPECT_TRUE(In<Character::ActionState>()) << "a non-stopping action ended with its animation";
    c->StateMachine.SetState<Character::RunState>();
    c->Hit(Press());
    EXPECT_EQ(hits, 1);
}

// Each row enters a state in which a hit must be ignored, and the state must survive the attempt.
// The lambdas capture nothing, which lets them convert to the plain function pointers of the
// table.
TEST_F(SecondController, AHitDoesNothingInTheAirOnTheBoardOrClimbing) {
    struct Case {
        const char* name;
        void (*enter)(Character&);
        bool (*stillIn)(Character&);
    };
    const Case cases[] = {
        {"jump", [](Character& ch) { ch.JumpForced(2); }, [](Character& ch) { return ch.StateMachine.IsInState<Character::JumpState>(); }},
        {"board", [](Character& ch) { ch.ToggleHoverBoard(); },
         [](Character& ch) { return ch.StateMachine.IsInState<Character::HoverBoardState>(); }},
        {"climb", [](Character& ch) { ch.StateMachine.SetState<Character::ClimbState>(); },
         [](Character& ch) { return ch.StateMachine.IsInState<Character::ClimbState>(); }},
    };
    for (const Case& k : cases) {
        k.enter(*c);
        c->Hit(Press());
        EXPECT_TRUE(k.stillIn(*c)) << k.name;
        EXPECT_EQ(block->hits, 0) << k.name;
        // The counters only ever go up, so a sum of zero means that none of the three events was
        // raised, in this row or an earlier one.
        EXPECT_EQ(digs + hits + hitIdles, 0) << k.name;
        // Left through the toggle, so that the board itself is switched off too before the next
        // row starts from idle.
        if (c->IsHoverBoardActive()) c->ToggleHoverBoard();
        c->StateMachine.SetState<Character::IdleState>();
    }
}

// Two pushes of 5 add up to 10 m/s upward, and 5 m/s along -z leads away from the wall the
// character faces. The climb target is set before the state that uses it is entered.
TEST_F(SecondController, AJumpWhileClimbingPushesUpAndAwayAndTurnsAround) {
    eng::GameObject* wall = tw.Create("Wall");
    wall->transform().SetPosition({0, 1.5f, 0.5f});
    wall->transform().SetEulerAngles({0, 0, 0});
    auto* trigger = wall->AddComponent<ClimbTrigger>();
    c->SetClimbTarget(trigger);
    c->StateMachine.SetState<Character::ClimbState>();
    body->SetPosition({0, 3, 0});
    // Gravity is switched off by the climb's physics step, so one step has to run before it is
    // checked. The velocity is zeroed after it, which leaves the jump's pushes as the whole of
    // what is measured.
    tw.Step(1, 0.02f);
    EXPECT_FALSE(body->UseGravity());
    body->SetVelocity({0, 0, 0});
    const float yaw = c->transform().EulerAnglesWorld().y;
    c->Jump(Press());
    EXPECT_TRUE(In<Character::JumpState>());
    EXPECT_TRUE(body->UseGravity());
    EXPECT_NEAR(body->Velocity().y, 10.0f, 1e-3f) << "the wall jump and the jump's own push";
    EXPECT_NEAR(body->Velocity().z, -5.0f, 1e-3f);
    tw.StepSeconds(0.35f);
    // DeltaAngle wraps the difference, and a half turn may come out as 180 or -180, hence the
    // absolute value.
    EXPECT_NEAR(std::fabs(eng::DeltaAngle(yaw, c->transform().EulerAnglesWorld().y)), 180.0f, 2.0f);
}

// ---- the skin store ----

const char* kSkins = R"({"objects":[
  {"name":"Skins","active":false,"children":[
    {"id":"skinA","name":"SkinA","components":[{"type":"CharacterSkin","SkinId":"A"}]},
    {"id":"skinB","name":"SkinB","components":[{"type":"CharacterSkin","SkinId":"B"}]},
    {"id":"skinC","name":"SkinC","components":[{"type":"CharacterSkin","SkinId":"C"}]}]},
  {"name":"Store","components":[{"type":"SkinsMetaData","_skinsDb":[TABLE]}]}
]})";

// Puts the table's references in place of the five letters TABLE, so each test chooses which of
// the three skins the store knows.
std::string Store(const std::string& table) {
    std::string s = kSkins;
    s.replace(s.find("TABLE"), 5, table);
    return s;
}

struct SkinStore : ::testing::Test {
    StaticsGuard guard;
    testing_support::TestWorld tw;
    // Resets the store first, so IsLoaded and the open skins can come only from this load. A save
    // has to be written to Prefs before the call, because loading reads it.
    void Load(const std::string& table) {
        SkinsMetaData::ResetStatics();
        tw.LoadSceneText(Store(table));
    }
};

TEST_F(SkinStore, TheFirstRunSavesEverySkinClosedWithAnEmptySelection) {
    Load(R"({"ref":"skinA"},{"ref":"skinB"})");
    EXPECT_TRUE(SkinsMetaData::IsLoaded);
    // The whole string is compared, so field order and spacing are part of the format that must
    // not change.
    EXPECT_EQ(eng::Prefs::GetString("SkinsMetaData"),
              R"({"SkinsDataList":[{"Id":"A","IsOpen":false},{"Id":"B","IsOpen":false}],"SelectedSkin":""})");
}

// Loading merges the table into the list in memory only. The next write then stores all of it: A
// stays open, B joins closed, and Gone keeps its entry although IsOpen denies it.
TEST_F(SkinStore, ANewSkinJoinsClosedAndTheSaveWaitsForTheNextWrite) {
    eng::Prefs::SetString("SkinsMetaData", R"({"SkinsDataList":[{"Id":"A","IsOpen":true},{"Id":"Gone","IsOpen":true}],"SelectedSkin":"Gone"})");
    const std::string saved = eng::Prefs::GetString("SkinsMetaData");
    Load(R"({"ref":"skinA"},{"ref":"skinB"})");
    EXPECT_EQ(eng::Prefs::GetString("SkinsMetaData"), saved) << "loading rewrote the save";
    EXPECT_TRUE(SkinsMetaData::IsOpen("A"));
    EXPECT_FALSE(SkinsMetaData::IsOpen("B"));
    EXPECT_FALSE(SkinsMetaData::IsOpen("Gone")) << "a skin no longer in the table counts as open";
    SkinsMetaData::ApplySelectedSkin();  // the selection names no skin of the table: nothing
    // An unknown id adds no entry of its own; it still triggers the write that brings B into the
    // save.
    SkinsMetaData::OpenSkin("Nope");     // outside the table: still a write
    EXPECT_EQ(eng::Prefs::GetString("SkinsMetaData"),
              R"({"SkinsDataList":[{"Id":"A","IsOpen":true},{"Id":"Gone","IsOpen":true},{"Id":"B","IsOpen":false}],"SelectedSkin":"Gone"})");
    SkinsMetaData::OpenSkin("B");
    EXPECT_TRUE(SkinsMetaData::IsOpen("B"));
}

// A save that does not parse counts as having no open skins, and its text stays in Prefs after
// loading.
TEST_F(SkinStore, AnUnreadableSaveStartsClosedWithoutACrashAndKeepsTheSaveUntilAWrite) {
    eng::Prefs::SetString("SkinsMetaData", "{not json");
    Load(R"({"ref":"skinA"})");
    EXPECT_TRUE(SkinsMetaData::IsLoaded);
    EXPECT_FALSE(SkinsMetaData::IsOpen("A"));
    EXPECT_EQ(eng::Prefs::GetString("SkinsMetaData"), "{not json");
}

TEST_F(SkinStore, TheSelectedSkinReplacesTheCharactersSkinWhenTheCharacterIsMade) {
    tw.engine().AddModule<eng::PhysicsModule>();
    eng::Prefs::SetString("SkinsMetaData", R"({"SkinsDataList":[{"Id":"B","IsOpen":true}],"SelectedSkin":"B"})");
    Load(R"({"ref":"skinA"},{"ref":"skinB"},{"ref":"skinC"})");
    // Loaded directly and not through Load(), which would reset the store that the new character
    // takes its selected skin from.
    tw.LoadSceneText(R"({"objects":[{"id":"hero","name":"Hero","components":[{"type":"Rigidbody"},{"type":"Character"}],
        "children":[{"name":"FirstLook","position":[0,0.2,0],"components":[{"type":"CharacterSkin","SkinId":"A"}]}]}]})");
    tw.Step();
    Character* hero = Character::Instance.Get();
    ASSERT_TRUE(hero);
    std::vector<CharacterSkin*> skins;
    // Inactive children are included, so an old look that was merely hidden would be counted as
    // well.
    hero->GetComponentsInChildren(skins, true);
    ASSERT_EQ(skins.size(), 1u) << "the old look stayed beside the new one";
    EXPECT_EQ(skins[0]->SkinId, "B");
    EXPECT_EQ(skins[0]->GetCharacter(), hero);
    EXPECT_NEAR(skins[0]->transform().Position().y, 0.2f, 1e-4f) << "not where the old look was";
    // SkinC has no entry in the save, so it joined closed; ApplySkin puts it on all the same and
    // writes it as the selection.
    SkinsMetaData::ApplySkin(tw.FindInScene("SkinC")->GetComponent<CharacterSkin>());
    tw.Step();
    skins.clear();
    hero->GetComponentsInChildren(skins, true);
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(skins[0]->SkinId, "C");
    EXPECT_NE(eng::Prefs::GetString("SkinsMetaData").find(R"("SelectedSkin":"C")"), std::string::npos);
}

}  // namespace
