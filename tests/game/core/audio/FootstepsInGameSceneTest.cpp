#include <gtest/gtest.h>

#include "game/core/audio/StepAudioPlayer.h"
#include "tests/game/core/GameSceneFixture.h"

namespace {

// Walking in the shipped game scene sounds steps; standing still does not.
class FootstepsInGameScene : public game_scene_test::GameSceneTest {
protected:
    // Steps played over `seconds`: each play restarts the cooldown at 1, and a voice sounds.
    int StepsOver(float seconds, int& framesWithVoices) {
        auto* steps = Get<StepAudioPlayer>("Steps");
        if (!steps) return -1;
        int played = 0;
        float last = steps->_cooldown;
        framesWithVoices = 0;
        double end = eng::Time::GameTime() + seconds;
        while (eng::Time::GameTime() < end) {
            tw.Step();
            if (steps->_cooldown > last) ++played;
            last = steps->_cooldown;
            if (audio->GetMixer().ActiveVoices() > 0) ++framesWithVoices;
        }
        return played;
    }
};

TEST_F(FootstepsInGameScene, WalkingPlaysStepSounds) {
    int voices = 0;
    // The player's own steps only: the bots walking about have theirs.
    if (eng::GameObject* bots = tw.FindInScene("Bots")) eng::Destroy(bots);
    tw.StepSeconds(1);  // stand up and settle
    EXPECT_EQ(StepsOver(1, voices), 0);
    EXPECT_EQ(voices, 0);

    eng::input::PressKey(eng::input::Key::W, true);
    int played = StepsOver(3, voices);
    eng::input::PressKey(eng::input::Key::W, false);
    // A step at most every 0.5 s, and the run's steps come faster than that.
    EXPECT_GE(played, 4) << played;
    EXPECT_LE(played, 7);
    EXPECT_GT(voices, 0);
}

}  // namespace
