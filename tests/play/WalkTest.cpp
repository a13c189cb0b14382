// Running on the game scene's open ground: as fast in every direction as straight ahead, along
// the camera-relative direction asked for, also after the camera is turned with the mouse.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/play/PlaySession.h"

using eng::Vector3;
using eng::input::Key;

namespace {

// Clear of the props, with room for a lap of eight 3 s runs.
play::PlaySession OpenField() {
    return play::PlaySession([](eng::Json& s) { play::PlacePlayer(s, {-12, 0, -20}); });
}

struct Heading {
    const char* name;
    std::vector<Key> keys;
    float yaw;  // degrees from the camera's forward, clockwise seen from above
};

const Heading kHeadings[] = {
    {"forward", {Key::W}, 0},          {"forward right", {Key::W, Key::D}, 45},
    {"right", {Key::D}, 90},           {"back right", {Key::S, Key::D}, 135},
    {"back", {Key::S}, 180},           {"back left", {Key::S, Key::A}, -135},
    {"left", {Key::A}, -90},           {"forward left", {Key::W, Key::A}, -45},
};

float YawOf(Vector3 v) { return std::atan2(v.x, v.z) * eng::math::Rad2Deg; }

// Runs 3 s with `keys` held: 1 s to turn and get going, then the speed and heading of the last 2 s.
struct Leg {
    float speed;
    float yaw;
};
Leg RunFor(play::PlaySession& s, const std::vector<Key>& keys) {
    for (Key k : keys) s.Hold(k);
    s.Seconds(1);
    const Vector3 a = s.Position();
    s.Seconds(2);
    const Vector3 b = s.Position();
    for (Key k : keys) s.Release(k);
    const Vector3 d{b.x - a.x, 0, b.z - a.z};
    return {eng::Magnitude(d) / 2, YawOf(d)};
}

TEST(PlayWalk, RunsAsFastInEveryDirectionAsStraightAhead) {
    play::PlaySession s = OpenField();
    const float camera = YawOf(s.CameraForward());
    const Leg ahead = RunFor(s, {Key::W});
    ASSERT_GT(ahead.speed, 2.5f) << "the straight run itself is too slow";
    for (const Heading& h : kHeadings) {
        SCOPED_TRACE(h.name);
        const Leg r = RunFor(s, h.keys);
        EXPECT_NEAR(r.speed, ahead.speed, ahead.speed * 0.05f);
        EXPECT_NEAR(eng::DeltaAngle(camera + h.yaw, r.yaw), 0, 10);
        EXPECT_FALSE(s.Down());
    }
}

TEST(PlayWalk, AfterTurningTheCameraWithTheMouseRunsAsFastAlongTheNewView) {
    play::PlaySession s = OpenField();
    const Leg ahead = RunFor(s, {Key::W});
    const float yaw0 = s.CameraYaw();
    // Without the right button the mouse does not turn the camera.
    eng::input::MoveMouseBy({30, 0});
    s.Frames(2);
    EXPECT_NEAR(s.CameraYaw(), yaw0, 1e-3f);

    s.DragCamera({120, 0});
    const float turned = eng::DeltaAngle(yaw0, s.CameraYaw());
    EXPECT_GT(std::abs(turned), 45) << "the drag did not turn the camera";
    s.Seconds(0.5f);
    const float view = YawOf(s.CameraForward());
    const Leg r = RunFor(s, {Key::W});
    EXPECT_NEAR(r.speed, ahead.speed, ahead.speed * 0.05f);
    EXPECT_NEAR(eng::DeltaAngle(view, r.yaw), 0, 10);
}

}  // namespace
