// The trigger corner of the game scene (x -28..-18): walking through the yellow square raises the
// pillar beside it and walking on lowers it again; standing on the blue pad fills the bar on
// screen and walking off before it is full hides it again.
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "tests/play/PlaySession.h"

using eng::input::Key;

namespace {

// Looks an object up by name and hands back null when there is none. The check inside is EXPECT
// because gtest's ASSERT macros only work in functions returning void, so a missing name is
// recorded but the test runs on: callers must assert the pointer before using it.
eng::GameObject* Object(play::PlaySession& s, const char* name) {
    eng::GameObject* o = s.world().FindInScene(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
}

TEST(PlayTriggers, WalkingThroughTheSquareShowsThePillarUntilThePlayerWalksOn) {
    play::PlaySession s([](eng::Json& scene) { play::PlacePlayer(scene, {-23, 0, -1}); });
    ASSERT_GT(s.CameraForward().z, 0.9f) << "the walk below runs along +z";
    eng::GameObject* pillar = Object(s, "ShownPillar");
    ASSERT_NE(pillar, nullptr);
    s.Seconds(0.5f);
    EXPECT_FALSE(pillar->ActiveSelf()) << "hidden while nobody is in the square";
    s.Hold(Key::W);
    ASSERT_TRUE(s.Until([&] { return s.Position().z > 3.0f; }, 5)) << "never reached the square";
    // W is still held, so the player keeps walking during these frames; the square has to reach
    // far enough past z 3 to still contain them.
    s.Frames(10);
    EXPECT_TRUE(pillar->ActiveSelf()) << "the player is in the square at z " << s.Position().z;
    ASSERT_TRUE(s.Until([&] { return s.Position().z > 8.0f; }, 5));
    s.Release(Key::W);
    s.Seconds(0.5f);
    EXPECT_FALSE(pillar->ActiveSelf()) << "the player left the square";
}

TEST(PlayTriggers, StandingOnThePadFillsTheBarAndWalkingOffEarlyHidesIt) {
    play::PlaySession s([](eng::Json& scene) { play::PlacePlayer(scene, {-20, 0, -5}); });
    ASSERT_GT(s.CameraForward().z, 0.9f);
    eng::GameObject* bar = Object(s, "PadBar");
    eng::GameObject* fillObject = Object(s, "Fill");
    ASSERT_TRUE(bar && fillObject);
    auto* fill = fillObject->GetComponent<eng::ui::Image>();
    s.Seconds(0.5f);
    EXPECT_FALSE(bar->ActiveSelf());
    s.Hold(Key::W);
    ASSERT_TRUE(s.Until([&] { return bar->ActiveSelf(); }, 5)) << "the bar never showed, at z " << s.Position().z;
    // Let go as soon as the bar shows, so the player stops on the pad instead of walking across
    // it.
    s.Release(Key::W);
    s.Seconds(0.6f);
    EXPECT_TRUE(bar->ActiveSelf()) << "still on the pad at z " << s.Position().z;
    EXPECT_GT(fill->fillAmount(), 0.2f);
    // Short of full, so stepping back below tests leaving early and not the end of a completed
    // fill.
    EXPECT_LT(fill->fillAmount(), 0.9f);
    s.Hold(Key::S);
    ASSERT_TRUE(s.Until([&] { return !bar->ActiveSelf(); }, 3)) << "walking off keeps the bar up";
    s.Release(Key::S);
    // The image pointer stays usable while the bar is hidden, because hiding only deactivates the
    // object.
    EXPECT_EQ(fill->fillAmount(), 0.0f) << "the bar starts empty next time";
}

TEST(PlayTriggers, StayingOnThePadUntilTheBarIsFullOpensTheLootBoxBehindIt) {
    play::PlaySession s([](eng::Json& scene) { play::PlacePlayer(scene, {-20, 0, -5}); });
    eng::GameObject* bar = Object(s, "PadBar");
    ASSERT_TRUE(bar);
    s.Hold(Key::W);
    ASSERT_TRUE(s.Until([&] { return bar->ActiveSelf(); }, 5));
    s.Release(Key::W);
    EXPECT_EQ(s.LogCount("Lootbox interact"), 0) << "not before the bar is full";
    // No key is held here: standing still has to be enough to finish the fill.
    ASSERT_TRUE(s.Until([&] { return s.LogCount("Lootbox interact") > 0; }, 2.5f)) << "at z " << s.Position().z;
    // The wait ends on the first frame that has the message, so this catches a double trigger
    // within that frame, not a later repeat.
    EXPECT_EQ(s.LogCount("Lootbox interact"), 1);
    s.Seconds(0.2f);
    EXPECT_FALSE(bar->ActiveSelf()) << "the full bar goes away";
}

}  // namespace
