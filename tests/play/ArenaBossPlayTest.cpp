// The arena boss in the game scene, played as a person would: walk through the arena's gate with
// the rifle, see the fight start with the boss bar full, take the boss's opening volley, shoot the
// boss and watch its bar fall; walk out again and the boss goes home and stops firing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/PanTiltLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/arsenal/AIAimProjectileGun.h"
#include "game/arsenal/HitscanWeapon.h"
#include "game/bosses/BigBossBehaviour.h"
#include "game/bosses/BossUINoMask.h"
#include "game/player/WeaponController.h"
#include "tests/play/PlaySession.h"

using eng::Vector3;
using eng::input::Key;

namespace {

TEST(PlayArenaBoss, WalkingInStartsTheFightTheBossFiresAndTheBarFallsWhenShot) {
    play::PlaySession s([](eng::Json& j) {
        play::PlacePlayer(j, {14.5f, 0, -18.5f});  // just north of the arena's gate
        play::WithoutEastYard(j);
    });
    eng::GameObject* player = s.world().FindInScene("Player");
    auto* slot = player->GetComponent<WeaponController>();
    slot->CreateAndChangeWeapon(s.world().world().LoadTemplate("templates/Rifle.json"), false);
    auto* boss = s.world().FindInScene("ArenaBoss")->GetComponent<BigBossBehaviour>();
    ASSERT_TRUE(boss);
    Health* bossHp = boss->GetComponent<Health>();
    auto* gun = s.world().FindInScene("ArenaBoss")->GetComponentInChildren<AIAimProjectileGun>();
    auto* hud = s.world().FindInScene("BossHud")->GetComponent<BossUINoMask>();
    auto* mainBar = s.world().FindInScene("MainBar")->GetComponent<eng::ui::RectTransform>();
    int shots = 0;
    gun->OnShoot.Add(&shots, [&](Vector3, eng::Quaternion) { ++shots; });

    s.look->HorizontalAxis.Value = 180;  // facing the gate
    s.Frames(2);
    s.Seconds(3);
    EXPECT_TRUE(boss->StateMachine.IsInState<BigBossBehaviour::Waiting>()) << "it waits for the player";
    EXPECT_EQ(shots, 0);
    EXPECT_TRUE(bossHp->IsInvul()) << "no harm done to it from outside";

    s.Hold(Key::W);
    const bool inside = s.Until([&] { return s.Position().z < -21.5f; }, 3);
    s.Release(Key::W);
    ASSERT_TRUE(inside) << "through the gate, at " << s.Position().z;
    ASSERT_TRUE(s.Until([&] { return boss->StateMachine.IsInState<BigBossBehaviour::StartAttack>(); }, 1.5f))
        << "the fight starts";
    EXPECT_EQ(hud->BossHealth(), bossHp) << "the boss bar follows the arena boss";
    EXPECT_FALSE(bossHp->IsInvul());
    EXPECT_TRUE(hud->gameObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(mainBar->sizeDelta().x, hud->HealthFillSize().x) << "the bar is full";

    const int hp0 = s.Hp();
    s.Seconds(5);
    EXPECT_EQ(shots, 0) << "the opening volley waits six seconds";
    ASSERT_TRUE(s.Until([&] { return shots >= 3; }, 5)) << "then it fires at the player";
    s.Seconds(1.5f);
    EXPECT_LT(s.Hp(), hp0) << "and its missiles hurt";

    // Turn to the boss at home and shoot.
    const Vector3 to = boss->transform().Position() - s.Position();
    s.look->HorizontalAxis.Value = std::atan2(to.x, to.z) * 57.29578f;
    s.Frames(2);
    s.DragCamera({0, 30});
    int hits = 0;
    bossHp->OnDamaged.Add(&hits, [&] { ++hits; });
    s.Hold(Key::LeftCtrl);
    s.Seconds(2);
    s.Release(Key::LeftCtrl);
    s.Frames(2);
    bossHp->OnDamaged.Remove(&hits);
    ASSERT_GE(hits, 2) << "the rifle hits the boss";
    EXPECT_LT(bossHp->HP, bossHp->TotalHP);
    EXPECT_LT(mainBar->sizeDelta().x, hud->HealthFillSize().x) << "the bar falls";

    // Out through the gate: the boss goes home and holds its fire.
    s.look->HorizontalAxis.Value = std::atan2(14.5f - s.Position().x, -17.0f - s.Position().z) * 57.29578f;
    s.Frames(2);
    s.Hold(Key::W);
    const bool outside = s.Until([&] { return s.Position().z > -17.5f; }, 5);
    s.Release(Key::W);
    ASSERT_TRUE(outside) << "back out, at " << s.Position().x << ", " << s.Position().z;
    EXPECT_TRUE(boss->StateMachine.IsInState<BigBossBehaviour::Waiting>());
    EXPECT_TRUE(bossHp->IsInvul());
    s.Seconds(3);  // what was already flying has landed
    const int outShots = shots;
    const int outHp = s.Hp();
    s.Seconds(6);
    EXPECT_EQ(shots, outShots) << "no fire at a player outside";
    EXPECT_EQ(s.Hp(), outHp);
    gun->OnShoot.Remove(&shots);
}

}  // namespace
