// Jumping in the game scene: a tap jumps once and lands standing; holding the button jumps again
// after every landing, each time as high as the tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "tests/play/PlaySession.h"

using eng::input::Key;

namespace {

// How high each jump rises, from its lowest point (standing, or the dip of the landing it starts
// from) to its top, during `seconds` of play.
std::vector<float> Rises(play::PlaySession& s, float seconds, const std::function<void()>& each = {}) {
    std::vector<float> rises;
    float last = s.Position().y, low = last;
    bool rising = false;
    s.Seconds(seconds, [&] {
        if (each) each();
        const float y = s.Position().y;
        if (y > last) {
            rising = true;
        } else if (rising && y < last) {
            rising = false;
            if (last - low > 1.0f) rises.push_back(last - low);  // not the hover catching a landing
            low = y;
        }
        low = std::min(low, y);
        last = y;
    });
    return rises;
}

TEST(PlayJump, ATapJumpsOnceAndLandsStanding) {
    play::PlaySession s;
    const float standing = s.Position().y;
    s.Tap(Key::Space, 1);  // shorter than a physics step: still a jump
    bool leftGround = false;
    const std::vector<float> rises = Rises(s, 3, [&] { leftGround = leftGround || s.In<Airborne>(); });
    EXPECT_TRUE(leftGround);
    EXPECT_TRUE(s.In<OnGroundDirectional>());
    ASSERT_EQ(rises.size(), 1u);
    // jumpPower 8: about v^2 / 2g
    EXPECT_GT(rises[0], 2.5f);
    EXPECT_LT(rises[0], 4.0f);
    EXPECT_FALSE(s.Down());
    EXPECT_EQ(s.LogCount("Set frozen"), 0);
    EXPECT_NEAR(s.Position().y, standing, 0.05f);
}

TEST(PlayJump, HoldingJumpRepeatsJumpsAsHighAsATap) {
    float single = 0;
    {
        play::PlaySession s;
        s.Tap(Key::Space);
        const std::vector<float> rises = Rises(s, 3);
        ASSERT_EQ(rises.size(), 1u);
        single = rises[0];
    }
    play::PlaySession s;
    s.Hold(Key::Space);
    const std::vector<float> rises = Rises(s, 6);
    s.Release(Key::Space);
    ASSERT_GE(rises.size(), 3u) << "holding the button stopped jumping";
    for (size_t i = 0; i < rises.size(); ++i) {
        SCOPED_TRACE("jump " + std::to_string(i + 1));
        EXPECT_NEAR(rises[i], single, single * 0.1f);
    }
    EXPECT_EQ(s.LogCount("Set frozen"), 0);
    EXPECT_TRUE(s.Until([&] { return s.In<OnGroundDirectional>() && !s.Down(); }, 3));
}

}  // namespace
