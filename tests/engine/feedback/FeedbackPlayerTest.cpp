/*
 * Plays one feedback sequence, read from scene JSON, in a test world and checks at chosen times
 * what its steps did to colour, scale, particles, voices, a hidden object and a call counter. Load
 * builds the scene and fills the fixture's pointers, so it has to come before anything that uses
 * player, bot, flash, sparks or counter. Play runs the steps due at once, and Seconds then moves
 * the clock on for the delayed ones. The malformed-step test skips Load and feeds its own small
 * scenes to the loader.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/feedback/FeedbackModule.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

// What a scene event step calls.
class Counter : public Component {
    ENG_COMPONENT(Counter, Component)
public:
    // Registers Hit under the name that the scene text gives as "op", which is how the Event step
    // reaches a C++ method.
    static void Describe(Schema<Counter>& s) { s.Op("Hit", &Counter::Hit); }
    int hits = 0;
    void Hit() { ++hits; }
};

// The delays, holds and durations in Load's scene are multiples of this step, so each of them
// falls on a step boundary.
constexpr float kDt = 0.05f;

class FeedbackTest : public ::testing::Test {
protected:
    testing_support::TestWorld tw;
    AudioModule* audio = nullptr;
    FeedbackPlayer* player = nullptr;
    GameObject* bot = nullptr;
    GameObject* flash = nullptr;
    ParticleSystem* sparks = nullptr;
    Counter* counter = nullptr;

    // The modules go in and the component types are touched before any scene text is read, because
    // that text names the types only as strings.
    FeedbackTest() {
        tw.engine().AddModule<TweenModule>();
        tw.engine().AddModule<FeedbackModule>();
        audio = tw.engine().AddModule<AudioModule>(false);
        TypeOf<Counter>();
        TypeOf<MeshRenderer>();
        TypeOf<ParticleSystem>();
        TypeOf<AudioSource>();
    }

    // One bot whose hit feedback flashes it red three times, scales it, shows a flash object,
    // bursts sparks, plays a sound and calls its counter.
    void Load(const std::string& extraSteps = "") {
        // Resulting timeline: flashes start at 0, 0.3 and 0.6 s and last 0.1 s each, the flash
        // object appears at 0.2 s, and the scale tween ends at 0.5 s, when the event fires. The
        // play therefore ends at 0.7 s. extraSteps is pasted right behind the last step, so
        // non-empty text must begin with a comma.
        tw.LoadSceneText(R"({"objects": [
          {"id": "bot", "name": "Bot", "components": [
            {"type": "MeshRenderer", "color": [1, 1, 1]},
            {"type": "Counter"},
            {"type": "AudioSource", "playOnAwake": false},
            {"type": "FeedbackPlayer", "Steps": [
              {"Kind": "Material", "Label": "flash", "Property": "_BaseColor", "To": [1, 0, 0],
               "Hold": 0.1, "Repeat": 3, "RepeatDelay": 0.3},
              {"Kind": "SetActive", "Target": {"ref": "flash"}, "Active": true, "Delay": 0.2},
              {"Kind": "Tween", "Tween": "Scale", "To": 2, "Duration": 0.5, "Ease": "Linear"},
              {"Kind": "Particles", "Particles": {"ref": "sparks", "component": "ParticleSystem"}, "Burst": 10},
              {"Kind": "Sound", "Clip": {"asset": "sounds/step1.wav"}, "Volume": 0.5},
              {"Kind": "Event", "Delay": 0.5, "Calls": [{"target": {"ref": "bot", "component": "Counter"}, "op": "Hit"}]})" +
                        extraSteps + R"(
            ]}]},
          {"id": "flash", "name": "Flash", "active": false},
          {"id": "sparks", "name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": false}]}
        ]})");
        bot = tw.FindInScene("Bot");
        // This object starts inactive, so the lookup has to find hidden objects too.
        flash = tw.FindInScene("Flash");
        player = bot->GetComponent<FeedbackPlayer>();
        counter = bot->GetComponent<Counter>();
        sparks = tw.FindInScene("Sparks")->GetComponent<ParticleSystem>();
        tw.Step();
    }
    Color BotColor() { return bot->GetComponent<MeshRenderer>()->GetMaterial()->GetColor("_BaseColor"); }
    // Rounds instead of truncating: a quotient such as 0.15 / 0.05 can land just below 3 in float,
    // and a plain cast would then lose a whole step.
    void Seconds(float s) { tw.Step(static_cast<int>(std::lround(s / kDt)), kDt); }
};

// The checks fall at 0, 0.15, 0.25, 0.35, 0.55, 0.65 and 0.75 s. After the first, each sits
// between two scheduled moments, so small float error in the summed steps cannot flip a result.
TEST_F(FeedbackTest, PlaysItsStepsOnTime) {
    Load();
    player->Play();
    // Steps at 0 run inside Play.
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(BotColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(sparks->ParticleCount(), 10);
    EXPECT_EQ(audio->GetMixer().ActiveVoices(), 1);
    EXPECT_FALSE(flash->ActiveSelf());
    Seconds(0.15f);
    EXPECT_EQ(BotColor(), (Color{1, 1, 1, 1}));  // the flash held 0.1 s
    Seconds(0.1f);
    EXPECT_TRUE(flash->ActiveSelf());
    // At 0.25 s a linear tween from 1 to 2 over 0.5 s stands at 1.5. One step moves it by 0.1, so
    // the 0.06 tolerance rejects a tween that is a whole step early or late.
    EXPECT_NEAR(bot->transform().LocalScale().x, 1.5f, 0.06f);
    Seconds(0.1f);
    EXPECT_EQ(BotColor(), (Color{1, 0, 0, 1}));  // second flash at 0.3 s
    EXPECT_EQ(counter->hits, 0);
    Seconds(0.2f);
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(bot->transform().LocalScale(), Vector3(2, 2, 2));
    Seconds(0.1f);
    EXPECT_TRUE(player->IsPlaying());  // the third flash is at 0.6 s and holds to 0.7 s
    EXPECT_EQ(BotColor(), (Color{1, 0, 0, 1}));
    Seconds(0.1f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(BotColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(counter->hits, 1);
}

TEST_F(FeedbackTest, PlayAtAPointWithIntensity) {
    Load();
    // The point moves the particle system itself, and intensity 2 scales the burst of 10 to 20.
    player->Play({5, 1, 2}, 2.0f);
    EXPECT_EQ(sparks->transform().Position(), Vector3(5, 1, 2));
    EXPECT_EQ(sparks->ParticleCount(), 20);
}

TEST_F(FeedbackTest, StepsSwitchOffByLabelOrIndex) {
    Load();
    EXPECT_TRUE(player->SetStepEnabled("flash", false));
    // Indices count from zero in file order, so 3 is the Particles step. An unknown label or an
    // index past the end is answered with false, not an exception.
    EXPECT_TRUE(player->SetStepEnabled(3, false));
    EXPECT_FALSE(player->SetStepEnabled("nope", false));
    EXPECT_FALSE(player->SetStepEnabled(42, false));
    player->Play();
    EXPECT_EQ(BotColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(sparks->ParticleCount(), 0);
    // Runs past the event at 0.5 s to show that the steps left enabled still play.
    Seconds(0.6f);
    EXPECT_EQ(counter->hits, 1);
}

TEST_F(FeedbackTest, PauseResumeStopAndReset) {
    Load();
    player->Play();
    Seconds(0.1f);
    player->Pause();
    EXPECT_TRUE(player->IsPaused());
    Seconds(1.0f);
    EXPECT_EQ(counter->hits, 0);
    EXPECT_FALSE(flash->ActiveSelf());
    // After 0.1 s of play the scale should be near 1.2. A tween that ignored the pause would have
    // reached 2 during the extra second.
    const float held = bot->transform().LocalScale().x;
    EXPECT_LT(held, 1.3f);
    player->Resume();
    // Paused time does not count: play time is now 0.1 + 0.15 = 0.25 s, past the 0.2 s set-active
    // step but well before the event at 0.5 s.
    Seconds(0.15f);
    EXPECT_TRUE(flash->ActiveSelf());
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    Seconds(1.0f);
    EXPECT_EQ(counter->hits, 0);  // the event step never came
    // Reset works on a player that was already stopped, so the saved values must survive Stop.
    player->Reset();
    EXPECT_FALSE(flash->ActiveSelf());  // what the set-active step found
    EXPECT_EQ(BotColor(), (Color{1, 1, 1, 1}));
}

TEST_F(FeedbackTest, ResetAfterAFinishedPlayPutsBackWhatWasThereBeforeIt) {
    // The hidden flash shown, then hidden again by a later step, which saved it shown: Reset must
    // come back to the state before the play, not to what the later step found.
    Load(R"(,{"Kind": "SetActive", "Target": {"ref": "flash"}, "Active": false, "Delay": 0.4})");
    // The second round shows that values saved by the first play do not leak into the next one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        player->Play();
        Seconds(0.3f);
        EXPECT_TRUE(flash->ActiveSelf());
        Seconds(1.7f);
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_FALSE(flash->ActiveSelf());
        player->Reset();
        EXPECT_FALSE(flash->ActiveSelf());
        EXPECT_EQ(BotColor(), (Color{1, 1, 1, 1}));
    }
}

TEST_F(FeedbackTest, AStepThatDestroysThePlayerEndsThePlayThere) {
    // The step names no target and takes down the player's own object. The counter goes with it,
    // so the end of the play is judged by the tween count and by the separate flash object, which
    // was shown at 0.2 s and stays shown.
    Load(R"(, {"Kind": "Destroy", "Delay": 0.25})");
    // A Ref turns false once its object is gone, while the raw bot pointer would dangle and must
    // not be used after the destroy.
    Ref<GameObject> held(bot);
    player->Play();
    Seconds(0.3f);
    EXPECT_FALSE(held);
    Seconds(1.0f);
    // The event at 0.5 s belonged to the destroyed player.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_TRUE(flash->ActiveSelf());
}

TEST_F(FeedbackTest, DestroyedMidPlayRunsNothingMore) {
    Load();
    player->Play();
    Seconds(0.1f);
    // Destroyed at 0.1 s, before the set-active step at 0.2 s. The flash object is not part of the
    // bot, so its pointer stays usable and its hidden state shows that the step never ran.
    tw.world().Destroy(bot);
    tw.Step();
    Seconds(1.0f);
    EXPECT_FALSE(flash->ActiveSelf());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(FeedbackTest, DeactivatingThePlayerStopsIt) {
    Load();
    player->Play();
    // No world step follows before the checks: stopping and restoring the colour must happen
    // within the SetActive call.
    bot->SetActive(false);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(BotColor(), (Color{1, 1, 1, 1}));  // a flash cut short comes back
    // Activating again does not pick the old play up; otherwise the step at 0.2 s would show the
    // flash object.
    bot->SetActive(true);
    Seconds(1.0f);
    EXPECT_FALSE(flash->ActiveSelf());
}

TEST_F(FeedbackTest, RealTimePlayerRunsAtTimeScaleZero) {
    Load();
    // The setting has to cover the tween as well as the step delays, since both the event and the
    // final scale are checked with game time frozen.
    player->UseRealTime = true;
    Time::SetTimeScale(0);
    player->Play();
    Seconds(0.6f);
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(bot->transform().LocalScale(), Vector3(2, 2, 2));
    // The time scale is global, so it is put back for later tests. The checks above are non-fatal,
    // so this line is reached even when one fails.
    Time::SetTimeScale(1);
}

TEST_F(FeedbackTest, RepeatDelayMayChangeWhilePlaying) {
    Load();
    player->Play();
    // The second flash now starts at 0.1 s, just as the first one ends. With the old delay of 0.3
    // s the bot would be white at the check.
    player->FindStep("flash")->RepeatDelay = 0.1f;
    Seconds(0.1f);
    EXPECT_EQ(BotColor(), (Color{1, 0, 0, 1}));
}

TEST_F(FeedbackTest, BadStepsFailTheFileNamingTheStep) {
    // The expected text is only a fragment of the message; the loop also demands the file, object
    // and setting names, so that an author can find the bad step.
    struct Case {
        std::string step, expected;
    } cases[] = {
        {R"({"Kind": "Material", "Label": "flash", "Proprety": "_BaseColor"})", "a Material step 'flash': unknown key 'Proprety'"},
        {R"({"Kind": "Material", "To": 1})", "needs a \"Property\" name"},
        {R"({"Kind": "Wobble"})", "a step kind (one of Sound, Particles"},
        {R"({"Kind": "Tween", "Tween": "Scale", "To": 1, "Ease": "Bouncy"})", "an ease name"},
        {R"({"Kind": "Tween", "Tween": "Squash", "To": 1})", "a tween kind"},
        {R"({"Kind": "Tween", "Tween": "Scale"})", "needs a \"To\" value"},
        {R"({"Kind": "Sound", "Repeat": 0})", "\"Repeat\" must be at least 1"},
    };
    for (const Case& c : cases) {
        try {
            tw.LoadSceneText(R"({"objects": [{"name": "Gun", "components": [{"type": "FeedbackPlayer", "Steps": [)" + c.step +
                                 "]}]}]}",
                             "gun.json");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "loaded: " << c.step;
        } catch (const SceneError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("gun.json"), std::string::npos) << m;
            EXPECT_NE(m.find("object 'Gun'"), std::string::npos) << m;
            EXPECT_NE(m.find("setting 'Steps'"), std::string::npos) << m;
            EXPECT_NE(m.find(c.expected), std::string::npos) << m;
        }
    }
}

TEST_F(FeedbackTest, InstantiatedCopyTargetsItsOwnParts) {
    Load();
    // The steps refer to the bot's own counter by id. The copy must point at its own counter and
    // change its own material, which is why the original has to stay white with no hits.
    GameObject* copy = tw.world().Instantiate(bot);
    auto* p = copy->GetComponent<FeedbackPlayer>();
    p->Play();
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->GetMaterial()->GetColor("_BaseColor"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(BotColor(), (Color{1, 1, 1, 1}));
    Seconds(0.6f);
    EXPECT_EQ(copy->GetComponent<Counter>()->hits, 1);
    EXPECT_EQ(counter->hits, 0);
}

}  // namespace
