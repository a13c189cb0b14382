// The arena corner of the game scene, played: F7 starts the rounds; the two columns rise out of
// the floor, the death wall stretches between them and they slide across the arena with its wrong
// lines shown wide; the first to arrive ends the stage and both sink. F7 again lets the rounds stop.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "game/core/world/ArenaMinigame.h"
#include "tests/play/PlaySession.h"

namespace {

TEST(ArenaPlay, F7StartsAStageThatRisesSweepsTheArenaAndSinks) {
    play::PlaySession s([](eng::Json& scene) { play::PlacePlayer(scene, {-22, 0, -12}); });
    auto* arena = s.world().FindInScene("ArenaMinigame")->GetComponent<ArenaMinigame>();
    ASSERT_NE(arena, nullptr);
    eng::Transform& presenter = s.world().FindInScene("ColumnPresenter")->transform();
    eng::Transform& receiver = s.world().FindInScene("ColumnReceiver")->transform();
    eng::Transform* presenterMesh = presenter.FindDeep("ColumnMesh");
    eng::Transform* wall = presenter.FindDeep("DeathWallCenter");
    ASSERT_TRUE(presenterMesh && wall);
    s.Seconds(1);
    EXPECT_LT(presenterMesh->Position().y, -3) << "hidden under the floor before the game starts";

    s.Tap(eng::input::Key::F7);
    EXPECT_EQ(s.LogCount("StartGameAuto"), 1);
    const eng::Vector3 start = presenter.Position();

    s.Seconds(3.2f);
    EXPECT_NEAR(presenterMesh->Position().y, 2, 0.1f) << "risen: the 4 m column stands on the floor";
    EXPECT_NEAR(wall->LocalScale().x, 2 * eng::Distance(presenter.Position(), receiver.Position()), 1e-3);
    EXPECT_NEAR(eng::Distance(presenter.Position(), receiver.Position()), 10, 0.5f) << "the wall spans the arena";
    int wide = 0;
    for (const char* name : {"ArenaLineAC", "ArenaLineBD", "ArenaLineAB", "ArenaLineCD"})
        wide += s.world().FindInScene(name)->transform().LocalScale().x > 0.9f ? 1 : 0;
    EXPECT_EQ(wide, 2) << "the stage's two wrong lines are wide";

    ASSERT_TRUE(s.Until([&] { return presenter.GetComponent<ColumnPresenter>()->_isDone; }, 4)) << "the sweep ends";
    EXPECT_NEAR(eng::Distance(start, presenter.Position()), 10, 0.3f) << "slid across the arena";
    s.Seconds(4);
    EXPECT_LT(presenterMesh->Position().y, -3) << "sunk again";
    EXPECT_LT(receiver.FindDeep("ColumnMesh")->Position().y, -3);
    for (const char* name : {"ArenaLineAC", "ArenaLineBD", "ArenaLineAB", "ArenaLineCD"})
        EXPECT_NEAR(s.world().FindInScene(name)->transform().LocalScale().x, 0.2f, 1e-3) << name;

    s.Tap(eng::input::Key::F7);
    EXPECT_EQ(s.LogCount("StopGameAuto"), 1);
    s.Seconds(20);
    EXPECT_FALSE(arena->_isProcessing) << "the pause ran out and no new stage came";
    EXPECT_LT(presenterMesh->Position().y, -3);
    EXPECT_FALSE(s.Dead());
}

}  // namespace
