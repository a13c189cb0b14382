/*
 * Checks that an animator's graph moves between states as its controller describes. The fixture
 * tests load the humanoid controller, set parameters, step the world and then read the current
 * state along with the recorded entries and events. A parameter takes effect in the next step, so
 * the order is to set, step and then look. The later tests build small controllers from JSON text,
 * to time number conditions and exit times exactly and to match the errors that bad descriptions
 * give.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/AnimState.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/core/Asset.h"
#include "engine/core/SceneLoader.h"
#include "tests/engine/animation/AnimationFixture.h"

using namespace eng;

namespace {

using anim_test::AnimationFixture;

class AnimatorGraphTest : public anim_test::AnimationFixture {
protected:
    AnimationMixer* mixer = nullptr;
    Animator* animator = nullptr;
    // Both lists grow in order from the first step in SetUp, so `entered` already holds the
    // default state when a test body begins.
    std::vector<std::string> entered, events;

    void SetUp() override {
        mixer = MakeHumanoid();
        animator = mixer->GetAnimator();
        animator->Controller = Assets::Load<AnimatorController>("animators/HumanoidBot.json");
        ASSERT_NE(animator->Controller, nullptr);
        // The handlers are added before the first step, because that step enters the default state
        // and the tests expect to see that entry recorded.
        animator->OnStateEnter.Add(this, [this](int, const std::string& s) { entered.push_back(s); });
        animator->OnGraphEvent.Add(this, [this](const std::string& e) { events.push_back(e); });
        tw.Step();
    }
    const std::string& State() { return animator->Graph()->CurrentStateName(); }
};

TEST_F(AnimatorGraphTest, StartsInTheDefaultStateWithTheDeclaredParameters) {
    EXPECT_EQ(State(), "Locomotion");
    EXPECT_EQ(entered, std::vector<std::string>{"Locomotion"});
    for (const char* p : {"Movement", "ShootPosition", "StandUp", "Jump"}) EXPECT_TRUE(animator->HasParameter(p)) << p;
    // The mixer must be playing the very state object that the graph holds for layer 0, state 0,
    // not merely one like it.
    EXPECT_EQ(mixer->Layer(0).CurrentState(), animator->Graph()->MixerState(0, 0));
}

TEST_F(AnimatorGraphTest, FeedsTheBlendParameter) {
    animator->SetFloat("Movement", 0.75f);
    tw.Step();
    // The default state plays a blend and not a single clip, so the cast has to succeed before the
    // parameter can be read.
    auto* blend = dynamic_cast<LinearBlendState*>(animator->Graph()->MixerState(0, 0));
    ASSERT_NE(blend, nullptr);
    EXPECT_FLOAT_EQ(blend->Parameter(), 0.75f);
}

TEST_F(AnimatorGraphTest, BoolConditionsGoThereAndBack) {
    animator->SetBool("ShootPosition", true);
    tw.Step();
    EXPECT_EQ(State(), "Aim");
    // With the bool still set, further steps must neither leave the state nor bounce back.
    tw.Step(5);
    EXPECT_EQ(State(), "Aim");
    animator->SetBool("ShootPosition", false);
    tw.Step();
    EXPECT_EQ(State(), "Locomotion");
}

TEST_F(AnimatorGraphTest, ATriggerIsConsumedByTheTransitionThatUsesIt) {
    animator->SetTrigger("Jump");
    tw.Step();
    EXPECT_EQ(State(), "Jump");
    EXPECT_FALSE(animator->GetTrigger("Jump"));
    // The jump clip is 0.7 s; its exit time brings the graph back, and only one jump was asked for.
    tw.StepSeconds(0.6f);
    // At about 0.6 s the clip is not over yet; the next 0.15 s take it past 0.7 s. The extra
    // second after that would show a second jump if the trigger had not been used up.
    EXPECT_EQ(State(), "Jump");
    tw.StepSeconds(0.15f);
    EXPECT_EQ(State(), "Locomotion");
    tw.StepSeconds(1.0f);
    EXPECT_EQ(State(), "Locomotion");
    EXPECT_EQ(entered, (std::vector<std::string>{"Locomotion", "Jump", "Locomotion"}));
    EXPECT_EQ(events, std::vector<std::string>{"Land"});
}

TEST_F(AnimatorGraphTest, ATriggerNoTransitionTakesStaysSetUntilOneDoes) {
    animator->SetTrigger("Jump");
    tw.Step();
    animator->SetTrigger("Jump");  // while jumping: "Any" does not go to the state it is in
    tw.Step();
    EXPECT_TRUE(animator->GetTrigger("Jump"));
    // 0.8 s is longer than one jump of 0.7 s but shorter than two, so the graph has left the first
    // and is still inside the second, which used up the kept trigger.
    tw.StepSeconds(0.8f);
    EXPECT_EQ(State(), "Jump");  // left and came straight back for the kept trigger
    EXPECT_FALSE(animator->GetTrigger("Jump"));
    EXPECT_EQ(std::count(entered.begin(), entered.end(), "Jump"), 2);
}

// Ten steps while disabled must neither take the trigger nor drop it; the first step after
// enabling uses it.
TEST_F(AnimatorGraphTest, DisabledAnimatorHoldsItsStateAndTriggers) {
    animator->SetEnabled(false);
    animator->SetTrigger("StandUp");
    tw.Step(10);
    EXPECT_EQ(State(), "Locomotion");
    animator->SetEnabled(true);
    tw.Step();
    EXPECT_EQ(State(), "StandUp");
}

TEST_F(AnimatorGraphTest, CrossFadeGoesToANamedState) {
    EXPECT_TRUE(animator->Graph()->CrossFade("StandUp", 0.1f));
    // The current state's name changes within the call, without a step. An unknown name is refused
    // with false.
    EXPECT_EQ(State(), "StandUp");
    EXPECT_FALSE(animator->Graph()->CrossFade("Nope", 0.1f));
}

// Reads a controller from JSON as the asset loader would, for the error table.
class InlineLoad : public LoadContext {
public:
    void Defer(std::function<void()> f) override { f(); }
    GameObject* ResolveObject(const Json&) override { throw SettingError("no objects here"); }
    std::shared_ptr<Object> LoadAsset(const std::string& path, const TypeInfo& type) override {
        return Assets::Load(path, type);
    }
};

// Returns the message of the first error, or an empty string if the controller loads. AfterLoad is
// inside the try as well, so errors raised there are reported in the same way.
std::string LoadError(const std::string& text) {
    AnimatorController c;
    InlineLoad ctx;
    try {
        SceneLoader::ReadSettings(Json::parse(text), &c, TypeOf<AnimatorController>(), ctx, {"type"});
        c.AfterLoad();
    } catch (const SettingError& e) {
        return e.what();
    }
    return "";
}

// Unlike LoadError this lets a SettingError through, so a mistake in a test's own JSON fails that
// test.
std::shared_ptr<AnimatorController> Inline(const std::string& text) {
    auto c = std::make_shared<AnimatorController>();
    InlineLoad ctx;
    SceneLoader::ReadSettings(Json::parse(text), c.get(), TypeOf<AnimatorController>(), ctx, {"type"});
    c->AfterLoad();
    return c;
}

// States are indexed in the order they are declared, so MixerState(0, 1) is "Run". Speed is tried
// at exactly 0.5 first to show that Greater excludes the threshold itself.
TEST_F(AnimationFixture, NumberConditionsAndAnExitTimeInsideALoop) {
    AnimationMixer* mixer = MakeHumanoid();
    Animator* a = mixer->GetAnimator();
    a->Controller = Inline(R"({
      "Parameters": [{"Name": "Weapon", "Type": "Int", "Default": 1}, {"Name": "Speed", "Type": "Float"}],
      "Layers": [{"Name": "Base", "States": [
          {"Name": "Idle", "Clip": {"asset": "clips/Idle.json"}},
          {"Name": "Run", "Clip": {"asset": "clips/Run_F.json"}, "SpeedParameter": "Speed"},
          {"Name": "Hold", "Clip": {"asset": "clips/Walk_F.json"}}],
        "Transitions": [
          {"From": "Any", "To": "Hold", "Conditions": [{"Parameter": "Weapon", "Mode": "Equals", "Threshold": 2}]},
          {"From": "Idle", "To": "Run", "Conditions": [{"Parameter": "Speed", "Mode": "Greater", "Threshold": 0.5}]},
          {"From": "Run", "To": "Idle", "Conditions": [{"Parameter": "Speed", "Mode": "Less", "Threshold": 0.5}]},
          {"From": "Hold", "To": "Idle", "HasExitTime": true, "ExitTime": 0.5,
           "Conditions": [{"Parameter": "Weapon", "Mode": "NotEqual", "Threshold": 2}]}]}]})");
    tw.Step();
    AnimatorGraph* g = a->Graph();
    EXPECT_EQ(a->GetInteger("Weapon"), 1);
    EXPECT_EQ(g->CurrentStateName(), "Idle");
    a->SetFloat("Speed", 0.5f);
    tw.Step();
    EXPECT_EQ(g->CurrentStateName(), "Idle");  // not greater
    a->SetFloat("Speed", 1.5f);
    tw.Step();
    EXPECT_EQ(g->CurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(g->MixerState(0, 1)->Speed(), 1.5f);  // the speed parameter scales the state
    a->SetInteger("Weapon", 2);
    tw.Step();
    EXPECT_EQ(g->CurrentStateName(), "Hold");
    // Speed goes back to 0 so that "Idle", once reached, isn't left for "Run" in the same stretch
    // of steps.
    a->SetFloat("Speed", 0);
    // The walk loop is 0.9 s: the way out is open from each cycle's half to its end.
    tw.StepSeconds(0.2f);
    // Any value but 2 opens the condition, but the exit time still holds the state. Half of the
    // 0.9 s loop is 0.45 s: after about 0.4 s it is still "Hold", and after about 0.5 s it is
    // "Idle".
    a->SetInteger("Weapon", 0);
    tw.StepSeconds(0.2f);
    EXPECT_EQ(g->CurrentStateName(), "Hold");
    tw.StepSeconds(0.1f);
    EXPECT_EQ(g->CurrentStateName(), "Idle");
}

TEST_F(AnimationFixture, BadControllerFilesFailNamingWhatIsWrong) {
    const std::string idle = R"({"Name": "Idle", "Clip": {"asset": "clips/Idle.json"}})";
    // Wraps the given states and transitions in a complete controller that declares a trigger "Go"
    // and a float "Speed". The first case expects no error, which shows that the wrapper itself is
    // valid and the other errors come from the inserted text.
    auto layer = [&](const std::string& states, const std::string& transitions) {
        return R"({"Parameters": [{"Name": "Go", "Type": "Trigger"}, {"Name": "Speed", "Type": "Float"}],
                   "Layers": [{"Name": "Base", "States": [)" + states + R"(], "Transitions": [)" + transitions + "]}]}";
    };
    struct Case {
        std::string text, expected;
    } cases[] = {
        {layer(idle, ""), ""},
        {layer(R"({"Name": "Idle", "Clp": {"asset": "clips/Idle.json"}})", ""), "state 'Idle': unknown key 'Clp'"},
        {layer(R"({"Name": "Idle"})", ""), "exactly one of \"Clip\" and \"Motion\""},
        {layer(idle, R"({"From": "Idle", "To": "Run", "Conditions": [{"Parameter": "Go"}]})"), "no state 'Run'"},
        {layer(idle, R"({"From": "Any", "To": "Idle", "Conditions": [{"Parameter": "Jump"}]})"), "no parameter 'Jump'"},
        {layer(idle, R"({"From": "Any", "To": "Idle", "Conditions": [{"Parameter": "Speed", "Mode": "If"}]})"),
         "mode If does not fit Float parameter 'Speed'"},
        {layer(idle, R"({"From": "Any", "To": "Idle", "Conditions": [{"Parameter": "Go", "Mode": "Sometimes"}]})"),
         "a condition mode"},
        {layer(idle, R"({"From": "Idle", "To": "Idle"})"), "needs conditions or an exit time"},
        {layer(idle + "," + idle, ""), "state 'Idle' is declared twice"},
        {R"({"Parameters": [], "Layers": [{"Name": "Base", "DefaultState": "Run", "States": [)" + idle + "]}]}",
         "no state 'Run' to start in"},
    };
    for (const Case& c : cases) {
        const std::string err = LoadError(c.text);
        // An empty expectation has to be compared exactly, since searching for an empty string
        // succeeds in any message.
        if (c.expected.empty()) EXPECT_EQ(err, "") << c.text;
        else EXPECT_NE(err.find(c.expected), std::string::npos) << "got: " << err;
    }
}

}  // namespace
