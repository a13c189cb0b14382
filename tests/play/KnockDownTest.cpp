// A heavy box dropped on the player's head in the game scene knocks the body down; it gets up by
// itself and walks again.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/play/PlaySession.h"

using eng::Vector3;
using eng::input::Key;

namespace {

// The transform is placed and scaled before the collider and the body go on, so neither is
// attached at the origin or at unit size. No velocity is set: the box falls from rest.
eng::Rigidbody* DropBox(play::PlaySession& s, Vector3 at, float mass, float size) {
    eng::GameObject* box = s.world().Create("Dropped Box");
    box->transform().SetPosition(at);
    box->transform().SetLocalScale({size, size, size});
    box->AddComponent<eng::BoxCollider>();
    auto* body = box->AddComponent<eng::Rigidbody>();
    body->SetMass(mass);
    return body;
}

TEST(PlayKnockDown, ASixtyKiloBoxOnTheHeadKnocksThePlayerDownAndItGetsUp) {
    play::PlaySession s;
    const Vector3 head = s.puppet->Muscles()[2].body->Position();
    // From rest, 3 m of fall gives about 7.7 m/s at ordinary gravity and takes under 0.8 s, well
    // inside the 2 s limit below.
    DropBox(s, head + Vector3{0, 3, 0}, 60, 0.6f);
    EXPECT_TRUE(s.Until([&] { return s.Down(); }, 2)) << "the box did not knock the player down";
    EXPECT_EQ(s.LogCount("SetFall"), 1);
    EXPECT_FALSE(s.Dead());

    ASSERT_TRUE(s.Until([&] { return !s.Down() && s.In<OnGroundDirectional>(); }, 10)) << "never got up";
    EXPECT_EQ(s.puppet->State(), eng::PuppetState::Alive);
    s.Hold(Key::W);
    // A second of walking first, so the speed is measured after the start-up and not averaged with
    // it.
    s.Seconds(1);
    EXPECT_GT(play::MeasureGroundSpeed(s, 1), 2.5f);
    s.Release(Key::W);
    EXPECT_FALSE(s.Down());
}

TEST(PlayKnockDown, ALightBoxOnTheHeadLeavesThePlayerStanding) {
    play::PlaySession s;
    const Vector3 head = s.puppet->Muscles()[2].body->Position();
    DropBox(s, head + Vector3{0, 1, 0}, 1, 0.3f);
    bool everDown = false;
    // Checked after every frame, because a body that fell and got up again within the two seconds
    // would look fine at the end.
    s.Seconds(2, [&] { everDown = everDown || s.Down(); });
    EXPECT_FALSE(everDown);
}

}  // namespace
