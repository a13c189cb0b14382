// Riding the Titan in the game scene, as a player does it: walk into its boarding pad, drive it
// toward the yard's armored crate, jump into the high hover, drop into a slam that hurts the
// crate, and leave it with E, ending up on foot beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/damage/Health.h"
#include "game/arsenal/ExitButton.h"
#include "game/titan/TitanController.h"
#include "tests/play/PlaySession.h"

using eng::input::Key;

namespace {

bool ExitShown() { return ExitButton::Instance && ExitButton::Instance->gameObject().ActiveSelf(); }

float Flat(eng::Vector3 a, eng::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(PlayTitan, BoardDriveHoverSlamAndLeave) {
    play::PlaySession s([](eng::Json& scene) { play::PlacePlayer(scene, {17, 0, -1}); });
    eng::World& w = s.world().world();
    TitanController* titan = w.Find("Titan/Body")->GetComponent<TitanController>();
    eng::Rigidbody* body = titan->_rigidbody.Get();
    Health* crate = w.Find("TitanYard/ArmoredCrate")->GetComponent<Health>();
    ASSERT_TRUE(titan && body && crate);
    const int crateHp = crate->HP;
    const int hp = s.Hp();
    ASSERT_FALSE(titan->IsRidden());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(ExitShown());

    // The camera looks along +z at the start: D walks toward the Titan's pad at x 25.
    s.Hold(Key::D);
    const bool boarded = s.Until([&] { return titan->IsRidden(); }, 6);
    s.Release(Key::D);
    ASSERT_TRUE(boarded) << "walking into the pad did not board; player at x " << s.Position().x;
    EXPECT_FALSE(s.mover->gameObject().ActiveInHierarchy()) << "the on-foot player is still in play";
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(ExitShown());

    // Standing, it floats at its ground hover height (1.5) on the spring.
    s.Seconds(2);
    EXPECT_NEAR(body->Position().y, titan->_defaultHeight, 0.3f);

    // Full stick forward (the Titan's camera looks along -x, as the Titan faces): full Speed.
    const eng::Vector3 start = body->Position();
    s.Hold(Key::W);
    s.Seconds(0.4f);
    const eng::Vector3 mid = body->Position();
    s.Seconds(0.4f);
    const float speed = Flat(body->Position(), mid) / 0.4f;
    s.Release(Key::W);
    EXPECT_NEAR(speed, titan->Speed, titan->Speed * 0.1f);
    s.Seconds(1);
    const float driven = Flat(body->Position(), start);
    EXPECT_GT(driven, 4.5f);
    EXPECT_LT(start.x - body->Position().x, driven + 0.01f) << "it did not drive along -x";
    EXPECT_LT(std::fabs(body->Position().z - start.z), 1.0f);

    // Jump: up into the high hover; the exit button hides in the air.
    s.Tap(Key::Space);
    s.Seconds(3);
    EXPECT_TRUE(titan->StateMachine.IsInState<TitanController::HoverState>());
    EXPECT_GT(body->Position().y, titan->_hoverHeight - 1.5f);
    EXPECT_FALSE(ExitShown());
    EXPECT_EQ(crate->HP, crateHp);

    // Jump again: it falls, lands and slams the crate a few metres away.
    ASSERT_LT(Flat(body->Position(), crate->transform().Position()), titan->SFall._explosionRadius);
    s.Tap(Key::Space);
    ASSERT_TRUE(s.Until([&] { return titan->StateMachine.IsInState<TitanController::RunState>(); }, 4));
    s.Frames(2);
    EXPECT_LT(crate->HP, crateHp) << "the slam did not hurt the crate";
    EXPECT_TRUE(ExitShown());

    // E leaves: parked again, the player back on foot beside it, not inside it.
    s.Seconds(1);
    s.Tap(Key::E);
    s.Seconds(1.5f);
    EXPECT_FALSE(titan->IsRidden());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(ExitShown());
    ASSERT_TRUE(s.mover->gameObject().ActiveInHierarchy());
    const float apart = Flat(s.Position(), body->Position());
    EXPECT_GT(apart, 2.2f) << "the player came back inside the Titan";
    EXPECT_LT(apart, 4.5f);
    EXPECT_LT(std::fabs(s.Position().y), 1.0f);
    EXPECT_EQ(s.Hp(), hp) << "the slam reached the player, who was not even there";

    // The pad's cooldown keeps the player, still standing there, from boarding again at once.
    s.Seconds(2.5f);
    EXPECT_FALSE(titan->IsRidden());
}

// Driven off the edge of the world, the Titan is back on a spawn point a moment later, still ridden.
TEST(PlayTitan, DrivenOffTheWorldItComesBackToASpawnPoint) {
    play::PlaySession s([](eng::Json& scene) { play::PlacePlayer(scene, {17, 0, -1}); });
    TitanController* titan = s.world().world().Find("Titan/Body")->GetComponent<TitanController>();
    eng::Rigidbody* body = titan->_rigidbody.Get();
    titan->Activate();
    s.Seconds(1);
    body->SetPosition({45, 2, 1});  // past the ground's edge at x 30
    float lowest = body->Position().y;
    s.Seconds(4, [&] { lowest = std::min(lowest, body->Position().y); });
    EXPECT_LT(lowest, -1.0f) << "it did not fall";
    EXPECT_TRUE(titan->IsRidden());
    EXPECT_LT(std::fabs(body->Position().x), 30.0f);
    EXPECT_NEAR(body->Position().y, titan->_defaultHeight, 0.5f) << "not back on its hover";
}

}  // namespace
