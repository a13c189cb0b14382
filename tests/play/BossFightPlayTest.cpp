// The walking boss in the game scene, played as a person would: stand in front of the boss pen's
// door with the rifle, end the countdown with F4, watch the boss come out with its bar full, shoot
// it and see the bar fall by what the hits took.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/PanTiltLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/arsenal/HitscanWeapon.h"
#include "game/bosses/BossActivator.h"
#include "game/bosses/BossBehaviour.h"
#include "game/bosses/BossUINoMask.h"
#include "game/player/WeaponController.h"
#include "tests/play/PlaySession.h"

using eng::Vector3;
using eng::input::Key;

namespace {

// Setup, release and shooting share one session, so each stage relies on the state the previous
// one left. The ASSERT checks guard what later lines dereference or depend on, while the EXPECT
// checks let the run go on.
TEST(PlayBossFight, F4EndsTheCountdownTheBossComesOutAndTheBarFallsWithEveryHit) {
    play::PlaySession s([](eng::Json& j) {
        play::PlacePlayer(j, {0, 0, -11});
        play::WithoutEastYard(j);  // the friendly followers would fire at the boss too
    });
    eng::GameObject* player = s.world().FindInScene("Player");
    auto* slot = player->GetComponent<WeaponController>();
    slot->CreateAndChangeWeapon(s.world().world().LoadTemplate("templates/Rifle.json"), false);
    // Face the pen: the camera turned round, a few steps toward it.
    s.look->HorizontalAxis.Value = 180;
    s.Frames(2);
    s.Hold(Key::W);
    s.Seconds(0.4f);
    s.Release(Key::W);
    s.DragCamera({0, 24});  // the view level with the boss's hull

    auto* activator = s.world().FindInScene("BossActivator")->GetComponent<BossActivator>();
    auto* hud = s.world().FindInScene("BossHud")->GetComponent<BossUINoMask>();
    auto* timer = s.world().FindInScene("Countdown")->GetComponent<eng::ui::Text>();
    auto* mainBar = s.world().FindInScene("MainBar")->GetComponent<eng::ui::RectTransform>();
    // The boss is not taken to exist on the first frame, so the test polls for it. A null here has
    // to end the test, because the pointer is dereferenced right after.
    ASSERT_TRUE(s.Until([&] { return activator->CurrentBoss.Get() != nullptr; }, 1.5f)) << "a boss behind the doors";
    BossBehaviour* boss = activator->CurrentBoss.Get();
    Health* bossHp = boss->GetComponent<Health>();
    // The countdown text is compared exactly, so lengthening this wait or the steps before it can
    // move the reading to another second.
    s.Seconds(2.5f);
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timer->text, "Boss fight: 00:28") << "the countdown runs on the HUD";
    EXPECT_FALSE(boss->Enabled());

    eng::GameObject* door = s.world().FindInScene("Door");
    ASSERT_TRUE(door && door->ActiveSelf()) << "the pen is shut";
    s.Tap(Key::F4);
    // Read with no frames in between: the tap itself must bring the text to zero, whereas the
    // release may take up to 2.5 s more.
    EXPECT_EQ(timer->text, "Boss fight: 00:00");
    ASSERT_TRUE(s.Until([&] { return boss->Enabled(); }, 2.5f)) << "released soon after the countdown's end";
    EXPECT_TRUE(activator->IsBossReleased);
    EXPECT_FALSE(door->ActiveSelf()) << "the doors are open";
    EXPECT_FALSE(timer->Enabled()) << "the countdown is gone";
    EXPECT_TRUE(hud->gameObject().ActiveInHierarchy());
    EXPECT_EQ(hud->BossHealth(), bossHp);
    EXPECT_FLOAT_EQ(mainBar->sizeDelta().x, hud->HealthFillSize().x) << "the bar is full";

    // The counter's address is also the key that Remove takes. The session outlives this local, so
    // the handler is removed before the counter goes out of scope.
    int hits = 0;
    bossHp->OnDamaged.Add(&hits, [&] { ++hits; });
    const int hp0 = bossHp->HP;
    s.Hold(Key::LeftCtrl);
    s.Seconds(2.5f);
    s.Release(Key::LeftCtrl);
    s.Frames(2);
    bossHp->OnDamaged.Remove(&hits);
    // Taken from the weapon in the slot, so the sum below follows the rifle template if its damage
    // changes.
    const int damage = slot->Weapon->GetComponent<HitscanWeapon>()->_damage;
    ASSERT_GE(hits, 2) << "the rifle kept hitting the boss";
    EXPECT_EQ(bossHp->HP, hp0 - hits * damage);
    // The integer division cuts the share to whole thousandths before scaling. With 250 of 300 HP
    // left, 250000 / 300 gives 833, so a bar 400 wide would measure 333.2 and not 333.33.
    const float expected = hud->HealthFillSize().x * static_cast<float>(bossHp->HP * 1000 / bossHp->TotalHP) * 0.001f;
    EXPECT_FLOAT_EQ(mainBar->sizeDelta().x, expected) << "the bar shows what is left";
    EXPECT_LT(mainBar->sizeDelta().x, hud->HealthFillSize().x);
    EXPECT_FALSE(s.Dead());
}

}  // namespace

namespace {

TEST(PlayBossFight, TheBossesDeathDropsTheBoxAndANewBossCountsTheFullDelayTenSecondsLater) {
    play::PlaySession s;
    auto* activator = s.world().FindInScene("BossActivator")->GetComponent<BossActivator>();
    ASSERT_TRUE(s.Until([&] { return activator->CurrentBoss.Get() != nullptr; }, 1.5f));
    s.Frames(2);  // the countdown has begun
    activator->EndTimer();
    // Held as a Ref because the boss is destroyed during the test, and the check near the end
    // needs to see the reference turn false.
    eng::Ref<BossBehaviour> boss = activator->CurrentBoss.Get();
    ASSERT_TRUE(s.Until([&] { return boss->Enabled(); }, 2.5f));
    eng::GameObject* drop = s.world().FindInScene("WalkingBossDrop");
    ASSERT_TRUE(drop);
    EXPECT_FALSE(drop->ActiveSelf()) << "no drop while the boss lives";
    EXPECT_EQ(eng::Prefs::GetString("activeBoss"), "boss0");
    auto* mainBar = s.world().FindInScene("MainBar")->GetComponent<eng::ui::RectTransform>();

    Health* hp = boss->GetComponent<Health>();
    // The saved name and the bar are checked straight after this call with no frame run, so both
    // must be updated within the damage call itself.
    hp->ApplyDamage(hp->HP);  // the killing blow, to exactly 0
    EXPECT_EQ(eng::Prefs::GetString("activeBoss"), "") << "a dead boss is not waiting at the next start";
    EXPECT_FLOAT_EQ(mainBar->sizeDelta().x, 0) << "the bar is empty";
    // The two waits bracket the drop: nothing yet at 7.3 s, present by 7.7 s.
    s.Seconds(7.3f);
    EXPECT_FALSE(drop->ActiveSelf());
    s.Seconds(0.4f);
    EXPECT_TRUE(drop->ActiveSelf()) << "the drop comes 7.5 s after the death";

    auto* timer = s.world().FindInScene("Countdown")->GetComponent<eng::ui::Text>();
    // About 7.7 s have passed since the death, so the 3 s limit allows the replacement until
    // roughly 10.7 s.
    ASSERT_TRUE(s.Until([&] { return activator->CurrentBoss.Get() != boss.Get(); }, 3)) << "a new boss 10 s after";
    EXPECT_FALSE(boss) << "the dead one is cleared away";
    s.Seconds(1.1f);
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timer->text, "Boss fight: 00:29") << "the full countdown again";
    // The full width is a literal here, unlike the first test, which reads it from the HUD;
    // resizing the bar means changing this number.
    EXPECT_FLOAT_EQ(mainBar->sizeDelta().x, 400) << "the new boss's bar is full";
}

}  // namespace
