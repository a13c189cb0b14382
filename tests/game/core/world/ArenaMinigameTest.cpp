// The arena minigame: a stage raises its two columns (about 2.8 s), slides them at 5 units a
// second, ends when the first one arrives and sinks both; the automatic loop pauses 20 s between
// stages and StopGameAuto lets the running stage and its pause finish.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenModule.h"
#include "game/GameComponents.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/world/ArenaMinigame.h"
#include "tests/support/TestWorld.h"

namespace {

// Runs during static initialization, before any test loads a scene, so that type names in the JSON
// such as ArenaMinigame and MeshRenderer can be resolved. The comma operator makes both calls and
// yields true; the variable exists only to hold that result.
bool registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                   testing_support::AddRegistrar(&eng::RegisterRenderComponents), true);

// Presenter starts at (0, 0, 0) with its target `presenterTravel` along +z; the receiver starts
// at (6, 0, 0) and travels `receiverTravel` along +z. One wrong line, 0.5 wide, 3 long.
std::string ArenaScene(float presenterTravel, float receiverTravel, const std::string& stages = "") {
    // The height is always 0. std::to_string writes six decimals, so 10.3f becomes 10.300000,
    // which is a valid JSON number.
    auto pos = [](float x, float z) { return "[" + std::to_string(x) + ", 0, " + std::to_string(z) + "]"; };
    // An empty argument selects one complete, playable stage. The text "[]" is not empty, so it
    // goes through unchanged as a list without stages.
    const std::string stageList = stages.empty() ? R"([{"_columnPresenter": {"ref": "p", "component": "ColumnPresenter"},
            "_columnReceiver": {"ref": "r", "component": "ColumnReceiver"},
            "_presenterStart": {"ref": "ps", "component": "ArenaPoint"}, "_receiverStart": {"ref": "rs", "component": "ArenaPoint"},
            "_presenterTarget": {"ref": "pt", "component": "ArenaPoint"}, "_receiverTarget": {"ref": "rt", "component": "ArenaPoint"},
            "_wrongLines": [{"ref": "line", "component": "ArenaPathLine"}]}])"
                                                 : stages;
    // Both columns stand away from their start points, at (-3, 0, -3) and (9, 0, 9), so a test can
    // see StartGame move them. The wall hangs below the presenter's model, and the line begins
    // with the default material in both of its slots.
    return R"({"objects": [
        {"id": "p", "name": "Presenter", "position": [-3, 0, -3], "components": [{"type": "ColumnPresenter",
            "_columnModel": {"ref": "pm"}, "_receiver": {"ref": "r", "component": "ColumnReceiver"},
            "_deathWallCenter": {"ref": "wall"}}],
         "children": [{"id": "pm", "name": "PresenterModel", "children": [{"id": "wall", "name": "Wall", "scale": [1, 4, 0.2]}]}]},
        {"id": "r", "name": "Receiver", "position": [9, 0, 9], "components": [{"type": "ColumnReceiver", "_columnModel": {"ref": "rm"}}],
         "children": [{"id": "rm", "name": "ReceiverModel"}]},
        {"id": "ps", "name": "PresenterStart", "position": )" + pos(0, 0) + R"(, "components": [{"type": "ArenaPoint"}]},
        {"id": "pt", "name": "PresenterTarget", "position": )" + pos(0, presenterTravel) + R"(, "components": [{"type": "ArenaPoint"}]},
        {"id": "rs", "name": "ReceiverStart", "position": )" + pos(6, 0) + R"(, "components": [{"type": "ArenaPoint"}]},
        {"id": "rt", "name": "ReceiverTarget", "position": )" + pos(6, receiverTravel) + R"(, "components": [{"type": "ArenaPoint"}]},
        {"id": "line", "name": "Line", "scale": [0.5, 1, 3], "components": [
            {"type": "MeshRenderer", "materials": [{"asset": "materials/ArenaLineDefault.json"}, {"asset": "materials/ArenaLineDefault.json"}]},
            {"type": "ArenaPathLine", "_renderer": {"ref": "line", "component": "MeshRenderer"},
             "_defaultMaterial": {"asset": "materials/ArenaLineDefault.json"}, "_redMaterial": {"asset": "materials/ArenaLineRed.json"}}]},
        {"id": "game", "name": "Arena", "components": [{"type": "ArenaMinigame", "_stages": )" +
           stageList + R"(}]}]})";
}

// The pointers are borrowed from the world and stay null until Load has run, so each test calls
// Load first, with the travel distances it needs.
struct Arena : ::testing::Test {
    testing_support::TestWorld tw;
    ArenaMinigame* game = nullptr;
    ColumnPresenter* presenter = nullptr;
    ColumnReceiver* receiver = nullptr;
    eng::Transform* wall = nullptr;
    ArenaPathLine* line = nullptr;
    int ended = 0;

    void Load(float presenterTravel, float receiverTravel) {
        tw.engine().AddModule<eng::TweenModule>();
        // The freeze flag is static. It is cleared here and again in TearDown, so a test that
        // leaves the arena frozen does not hold up the next one.
        GlobalFreezer::IsFreezed = false;
        tw.LoadSceneText(ArenaScene(presenterTravel, receiverTravel));
        game = tw.FindInScene("Arena")->GetComponent<ArenaMinigame>();
        presenter = tw.FindInScene("Presenter")->GetComponent<ColumnPresenter>();
        receiver = tw.FindInScene("Receiver")->GetComponent<ColumnReceiver>();
        wall = &tw.FindInScene("Wall")->transform();
        line = tw.FindInScene("Line")->GetComponent<ArenaPathLine>();
        ASSERT_TRUE(game && presenter && receiver && line);
        // Added before any stage starts, so `ended` counts each end of stage 0, including those of
        // the automatic loop.
        game->_stages[0].OnStageEnded.Add(this, [this] { ++ended; });
        tw.Step();
    }
    void TearDown() override { GlobalFreezer::IsFreezed = false; }

    // A column moves in two places: its model's local height carries the rising and sinking, from
    // about -7 up to about 0, while the column's own position carries the slide along z.
    float ModelHeight(const ArenaColumn* c) const { return c->_columnModel->LocalPosition().y; }
    float Z(const ArenaColumn* c) const { return c->transform().Position().z; }
    // True only with all four points lit; one dark point makes it false.
    bool PointsLit() const {
        const ArenaMinigame::Stage& s = game->_stages[0];
        return s._presenterStart->IsActivated && s._receiverStart->IsActivated && s._presenterTarget->IsActivated &&
               s._receiverTarget->IsActivated;
    }
    // Tells the look by the red channel of the base colour in slot 1, the second slot, and gives
    // "none" if that slot is empty. The renderer must have at least two slots, because the index
    // is not checked here.
    std::string SlotOneTexture() const {
        auto m = line->_renderer->SharedMaterials()[1];
        return m ? m->GetColor("_BaseColor").r > 0.9f ? "red" : "default" : "none";
    }
};

TEST_F(Arena, AStageRisesSlidesEndsOnTheFirstArrivalAndSinks) {
    // The columns need about 2.8 s to rise. The receiver then slides 5 units in 1 s and arrives at
    // about 3.8 s, while the presenter's 10 units would take until about 4.8 s.
    Load(10, 5);  // the receiver has half the way: it arrives first
    game->StartGame(0);
    EXPECT_EQ(presenter->transform().Position(), eng::Vector3(0, 0, 0)) << "warped to its start, height kept";
    EXPECT_EQ(receiver->transform().Position(), eng::Vector3(6, 0, 0));
    EXPECT_FLOAT_EQ(ModelHeight(presenter), -7);
    EXPECT_TRUE(PointsLit());
    EXPECT_TRUE(line->IsWrong);
    EXPECT_EQ(SlotOneTexture(), "red");

    tw.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(line->transform().LocalScale().x, 1) << "the wrong line is wide after 0.5 s";
    EXPECT_FLOAT_EQ(line->transform().LocalScale().z, 3);

    tw.StepSeconds(2.0f);  // 2.6 s: still rising, not yet sliding
    EXPECT_FALSE(presenter->_isOpened);
    EXPECT_NEAR(Z(presenter), 0, 1e-5);
    tw.StepSeconds(0.4f);  // 3.0 s: risen, sliding
    EXPECT_TRUE(presenter->_isOpened);
    EXPECT_GT(ModelHeight(presenter), -0.1f);
    // The slide is measured from here, since the exact frame it began on is not fixed: 0.5 s at 5
    // units a second is 2.5.
    const float z0 = Z(presenter);
    tw.StepSeconds(0.5f);
    EXPECT_NEAR(Z(presenter) - z0, 2.5f, 0.1f) << "5 units a second";

    tw.StepSeconds(1.0f);  // 4.5 s: the receiver arrived at about 3.8 s
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(receiver->_isDone);
    EXPECT_TRUE(presenter->_isDone) << "the partner's arrival stops the presenter too";
    EXPECT_NEAR(Z(receiver), 5, 0.15f);
    const float stoppedAt = Z(presenter);
    // Both slide at the same speed, so the presenter is also near 5 when the receiver arrives,
    // well short of its own target at 10.
    EXPECT_LT(stoppedAt, 9);
    EXPECT_FALSE(PointsLit());
    EXPECT_FALSE(line->IsWrong);
    EXPECT_EQ(SlotOneTexture(), "default");

    tw.StepSeconds(4.0f);
    EXPECT_FLOAT_EQ(Z(presenter), stoppedAt) << "it sinks where it stopped";
    EXPECT_LT(ModelHeight(presenter), -6.9f);
    EXPECT_LT(ModelHeight(receiver), -6.9f);
    // The line ends at its own thin width of 0.2, not at the 0.5 it had in the scene.
    EXPECT_FLOAT_EQ(line->transform().LocalScale().x, 0.2f);
    EXPECT_EQ(ended, 1) << "the stage ends once";
    EXPECT_TRUE(game->_stages[0]._isStarted) << "nothing clears the started flag";
}

TEST_F(Arena, TheWallSpansTwiceTheColumnDistanceTowardTheReceiverAlsoWhileSinking) {
    Load(10, 5);
    game->StartGame(0);
    // The steps add up to 1, 3, 4 and 6 s. The columns start 6 apart and slide side by side, so
    // the wall should be about 12 long at each of these moments.
    for (float t : {1.0f, 2.0f, 1.0f, 2.0f}) {  // rising, sliding, just ended, sinking
        tw.StepSeconds(t);
        const eng::Vector3 a = presenter->transform().Position(), b = receiver->transform().Position();
        EXPECT_NEAR(wall->LocalScale().x, 2 * eng::Distance(a, b), 1e-4);
        EXPECT_FLOAT_EQ(wall->LocalScale().y, 4);
        const eng::Vector3 along = wall->Right();  // its local x
        // The dot product of two unit vectors is 1 only if they point the same way; a wall turned
        // to face away from the receiver would give -1.
        EXPECT_NEAR(eng::Dot(along, eng::Normalized(b - a)), 1, 1e-4);
    }
}

TEST_F(Arena, APresenterStartingAtItsTargetEndsTheStageOnceRisen) {
    // A distance of 0.1 already counts as arrived, but arrival is not judged before the rise is
    // over: no end at 2.6 s, one end at 3.0 s.
    Load(0.1f, 20);
    game->StartGame(0);
    tw.StepSeconds(2.6f);
    EXPECT_EQ(ended, 0);
    tw.StepSeconds(0.4f);
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(Z(receiver), 0, 1e-5) << "the receiver never got to slide";
}

TEST_F(Arena, TheFreezeHaltsRisingAndSlidingButNotSinking) {
    Load(10, 5);
    game->StartGame(0);
    tw.StepSeconds(1);
    GlobalFreezer::IsFreezed = true;
    const float h = ModelHeight(presenter);
    tw.StepSeconds(5);
    EXPECT_FLOAT_EQ(ModelHeight(presenter), h);
    GlobalFreezer::IsFreezed = false;
    // With the 1 s before the freeze this makes 4.5 s of unfrozen time, past the end at about 3.8
    // s. If the frozen 5 s had counted, the stage would have ended earlier.
    tw.StepSeconds(3.5f);
    // Must hold before the next freeze, so that the freeze falls into the sinking and not into the
    // slide.
    ASSERT_EQ(ended, 1);
    GlobalFreezer::IsFreezed = true;
    tw.StepSeconds(4);
    EXPECT_LT(ModelHeight(presenter), -6.9f);
}

TEST_F(Arena, LongFramesStillLandOnTheTarget) {
    Load(10.3f, 12.3f);
    game->StartGame(0);
    // Twenty steps of 0.5 reach 10.0 and a full one more would give 10.5, which is 0.2 too far and
    // outside the tolerance below. The last step therefore has to stop at the target.
    tw.StepSeconds(8, 0.1f);  // 0.5 units a step, more than twice the arrival distance
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(Z(presenter), 10.3f, 0.15f);
}

TEST_F(Arena, StartingAPlayingStageAgainRestartsItWithOneEnd) {
    Load(10, 5);
    game->StartGame(0);
    // The slide has run for about 0.4 s by now, so the receiver stands near 2 and the restart has
    // something to undo.
    tw.StepSeconds(3.2f);
    game->StartGame();  // the only stage, drawn at random
    EXPECT_LT(ModelHeight(presenter), -6.5f) << "sunk again";
    EXPECT_EQ(Z(receiver), 0);
    tw.StepSeconds(5);
    // The first run would have ended about 0.6 s after the restart. If it were still alive, it
    // would add a second end here.
    EXPECT_EQ(ended, 1);
}

TEST_F(Arena, AutomaticModePausesTwentySecondsBetweenStagesUntilStopped) {
    Load(10, 5);
    game->StartGameAuto();
    EXPECT_TRUE(game->_isStarted && game->_isProcessing);
    tw.StepSeconds(4);
    ASSERT_EQ(ended, 1);
    // The stage ended at about 3.8 s, so its pause lasts until about 23.8 s. This check is at 23.5
    // s and the next at 24.5 s.
    tw.StepSeconds(19.5f);
    EXPECT_FALSE(PointsLit()) << "still pausing";
    tw.StepSeconds(1);
    EXPECT_TRUE(PointsLit()) << "the next stage began 20 s after the end";

    game->StopGameAuto();
    // The ignored call does not take back the stop either: the loop still finishes after this
    // stage and its pause.
    game->StartGameAuto();  // ignored while the loop runs
    tw.StepSeconds(4);
    EXPECT_EQ(ended, 2) << "the running stage plays to its end";
    EXPECT_TRUE(game->_isProcessing) << "its pause still runs";
    // The second stage ends at about 27.6 s and its pause at about 47.6 s; this step reaches 49.5
    // s.
    tw.StepSeconds(21);
    EXPECT_FALSE(game->_isProcessing);
    EXPECT_FALSE(PointsLit());
    tw.StepSeconds(30);
    EXPECT_EQ(ended, 2) << "idle until the next StartGameAuto";

    game->StartGameAuto();
    // From idle, the first stage begins inside the call, without a frame and without a pause
    // before it.
    EXPECT_TRUE(PointsLit());
}

TEST_F(Arena, StartGameAutoDuringThePauseAfterAStopIsIgnored) {
    Load(10, 5);
    game->StartGameAuto();
    tw.StepSeconds(4);
    ASSERT_EQ(ended, 1);
    game->StopGameAuto();
    tw.StepSeconds(5);
    game->StartGameAuto();
    // StopGameAuto cleared `_isStarted`, and StartGameAuto leaves it cleared as long as
    // `_isProcessing` is set. A caller has to wait for `_isProcessing` to become false before
    // starting again.
    EXPECT_FALSE(game->_isStarted) << "the running loop swallowed it";
    // This reaches 25 s, past the end of the pause at about 23.8 s, where a start that had been
    // remembered would have lit the points.
    tw.StepSeconds(16);
    EXPECT_FALSE(game->_isProcessing);
    EXPECT_FALSE(PointsLit());
}

TEST_F(Arena, ALineSetUpWithOneSlotGetsASecondForItsRedLook) {
    Load(10, 5);
    line->_renderer->SetMaterials({line->_defaultMaterial});  // set up with one slot only
    line->SetWrong(true);
    ASSERT_EQ(line->_renderer->SharedMaterials().size(), 2u) << "the red look needs the second slot";
    EXPECT_EQ(SlotOneTexture(), "red");
    tw.StepSeconds(0.2f);
    line->SetWrong(false);
    tw.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(line->transform().LocalScale().x, 0.2f) << "ended while widening: thin again";
    EXPECT_FLOAT_EQ(line->transform().LocalScale().y, 1);
    EXPECT_EQ(SlotOneTexture(), "default");
}

// Configurations that cannot play: an error in the log, nothing started, no crash.
TEST(ArenaBadConfig, StagesThatCannotPlayAreRefusedWithAnError) {
    // `stage` is the index for the explicit StartGame; the random start and the automatic loop are
    // tried on the same stage list.
    struct Case {
        const char* name;
        std::string stages;
        int stage;
    };
    // The stages with missing references each lack one half: targets without columns, then columns
    // without points. An index is refused both below zero and past the end.
    const Case cases[] = {
        {"no stages", "[]", 0},
        {"index past the end", "[]", 3},
        {"no columns", R"([{"_presenterTarget": {"ref": "pt", "component": "ArenaPoint"},
                           "_receiverTarget": {"ref": "rt", "component": "ArenaPoint"}}])", 0},
        {"no points", R"([{"_columnPresenter": {"ref": "p", "component": "ColumnPresenter"},
                          "_columnReceiver": {"ref": "r", "component": "ColumnReceiver"}}])", 0},
        {"negative index", "[{}]", -1},
    };
    for (const Case& c : cases) {
        testing_support::TestWorld tw;
        tw.LoadSceneText(ArenaScene(10, 5, c.stages));
        auto* game = tw.FindInScene("Arena")->GetComponent<ArenaMinigame>();
        // Reset after the load, so that only the three start calls below are counted.
        eng::Log::ResetCounts();
        game->StartGame(c.stage);
        game->StartGame();
        game->StartGameAuto();
        EXPECT_FALSE(game->_isProcessing || game->_isStarted) << c.name << ": the loop does not wait for a stage that never ends";
        // One error at least for each of the three calls: by index, at random and automatic.
        EXPECT_GE(eng::Log::Errors(), 3) << c.name;
        // A rise takes about 2.8 s, so a column started by mistake would have opened long before
        // this ends.
        tw.StepSeconds(25);
        EXPECT_FALSE(tw.FindInScene("Presenter")->GetComponent<ColumnPresenter>()->_isOpened) << c.name;
    }
}

TEST(ArenaBadConfig, AMisspelledStageSettingFailsTheLoadNamingIt) {
    testing_support::TestWorld tw;
    try {
        // The key lacks an n. An unknown key has to fail the load even with a null value, since
        // ignoring it would leave the stage silently without its presenter.
        tw.LoadSceneText(ArenaScene(10, 5, R"([{"_columPresenter": null}])"));
        // Reached only if the load did not throw.
        FAIL() << "loaded";
    } catch (const std::exception& e) {
        // The message must contain the key as it was written, so that whoever edits the scene can
        // find it.
        EXPECT_NE(std::string(e.what()).find("_columPresenter"), std::string::npos) << e.what();
    }
}

}  // namespace
