// Walking off ledges in the game scene: a short drop lands on the feet; a high one knocks the
// body down, and it gets up and walks again; a very high one kills. F2's extra hit points do not
// make a long fall survivable: the landing kills through a lethal blow of the largest damage.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/play/PlaySession.h"

using eng::Vector3;
using eng::input::Key;

namespace {

constexpr float kTowerX = -15, kTowerZ = -15;

// The player on top of a 4 m square tower `height` high, away from the props.
play::PlaySession OnLedge(float height) {
    return play::PlaySession([height](eng::Json& s) {
        play::AddBlock(s, "Ledge", {kTowerX, height, kTowerZ}, {4, height, 4});
        play::PlacePlayer(s, {kTowerX, height, kTowerZ});
    });
}

// Walks forward off the edge (2 m ahead) and on until the body is down on the ground below.
void WalkOff(play::PlaySession& s, float height) {
    s.Hold(Key::W);
    ASSERT_TRUE(s.Until([&] { return s.Position().y < height - 1; }, 3)) << "never left the ledge";
    s.Release(Key::W);
    ASSERT_TRUE(s.Until([&] { return s.Position().y < 1.5f && s.Velocity().y > -0.5f; }, 4)) << "never landed";
}

float Flat(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

float SpeedForward(play::PlaySession& s) {
    s.Hold(Key::W);
    s.Seconds(1);
    const float v = play::MeasureGroundSpeed(s, 1);
    s.Release(Key::W);
    return v;
}

TEST(PlayFall, AThreeMetreDropLandsOnTheFeetAndWalksOn) {
    play::PlaySession s = OnLedge(3);
    bool everDown = false;
    WalkOff(s, 3);
    s.Seconds(1, [&] { everDown = everDown || s.Down(); });
    EXPECT_FALSE(everDown);
    EXPECT_EQ(s.LogCount("Set frozen"), 0);
    EXPECT_EQ(s.LogCount("SetFall"), 0);
    EXPECT_TRUE(s.In<OnGroundDirectional>());
    EXPECT_EQ(s.Hp(), 100);
    EXPECT_GT(SpeedForward(s), 2.5f);
}

TEST(PlayFall, AnEightMetreDropKnocksTheBodyDownThenItGetsUpAndWalksAgain) {
    play::PlaySession s = OnLedge(8);
    WalkOff(s, 8);
    EXPECT_EQ(s.LogCount("Set frozen"), 1);
    EXPECT_EQ(s.LogCount("Set dead"), 0);
    EXPECT_TRUE(s.Until([&] { return s.Down(); }, 1)) << "the landing did not knock the body down";
    // Down, input does nothing.
    const Vector3 lying = s.Position();
    s.Hold(Key::W);
    s.Seconds(0.5f);
    s.Release(Key::W);
    EXPECT_LT(Flat(s.Position() - lying), 0.2f);

    ASSERT_TRUE(s.Until([&] { return !s.Down() && s.In<OnGroundDirectional>(); }, 10)) << "never got up";
    EXPECT_GE(s.LogCount("Fall exit"), 1);
    EXPECT_EQ(s.puppet->State(), eng::PuppetState::Alive);
    EXPECT_EQ(s.Hp(), 100);
    EXPECT_FALSE(s.Dead());
    EXPECT_GT(SpeedForward(s), 2.5f);
    EXPECT_FALSE(s.Down());
}

TEST(PlayFall, ATwentyMetreDropKills) {
    play::PlaySession s = OnLedge(20);
    WalkOff(s, 20);
    EXPECT_EQ(s.LogCount("Set frozen"), 1);
    EXPECT_EQ(s.LogCount("Set dead"), 1);
    EXPECT_TRUE(s.Dead());
    EXPECT_LE(s.Hp(), 0);
    EXPECT_TRUE(s.Until([&] { return s.puppet->State() == eng::PuppetState::Dead; }, 1));
    // The dead body takes no input.
    s.Seconds(1);
    const Vector3 lying = s.Position();
    s.Hold(Key::W);
    s.Seconds(1);
    s.Release(Key::W);
    EXPECT_LT(Flat(s.Position() - lying), 0.2f);
    EXPECT_TRUE(s.Down());
}

TEST(PlayFall, F2FillsHealthYetATwentyMetreDropStillKills) {
    play::PlaySession s = OnLedge(20);
    s.Tap(Key::F2);
    EXPECT_EQ(s.health->TotalHP, 9999999);
    EXPECT_EQ(s.Hp(), 9999999);
    s.health->ApplyDamage(1000000);  // a blow that would kill anyone else
    EXPECT_FALSE(s.Dead());
    WalkOff(s, 20);
    EXPECT_EQ(s.LogCount("Set dead"), 1);
    EXPECT_TRUE(s.Dead());
}

}  // namespace
