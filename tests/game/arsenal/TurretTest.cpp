// A turret rig without a player: two guns 0.3 m apart looking along +Z at a wall with hit points,
// a camera with a pan-and-tilt look, the crosshair and the ammo display; the turret is manned by
// setting its flag, and B (TurretShoot) is held for whole frames.
#include <gtest/gtest.h>

#include <climits>

#include "engine/camera/PanTiltLook.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/arsenal/Turret.h"
#include "game/arsenal/TurretAddAmmoTrigger.h"
#include "game/arsenal/TurretAim.h"
#include "game/arsenal/TurretAmmo.h"
#include "game/arsenal/TurretGun.h"
#include "game/arsenal/TurretShooting.h"
#include "game/arsenal/TurretUI.h"
#include "game/core/IAction.h"
#include "game/core/damage/Health.h"
#include "tests/game/arsenal/ArsenalFixture.h"

using eng::Vector3;

namespace {

// The pickup's source in the scenes is any IAction; here one the test fires.
class TestAction : public eng::Component, public IAction {
    ENG_COMPONENT(TestAction, eng::Component)
public:
    eng::Event<> OnInvoke;
    // Hands out the event by reference, so raising OnInvoke in a test reaches whatever subscribed
    // through the interface.
    eng::Event<>& GetOnInvoke() override { return OnInvoke; }
    void SetOnInvoke(const eng::Event<>& e) override { OnInvoke = e; }
};

// The constructor builds and wires the whole rig, then runs one frame. A test then sets the stock,
// usually activates the turret, changes the key with Fire and steps the world. Results are read
// from three records: shots (which gun fired, in order), the wall's lost hit points, and the
// bullets spent. They are kept apart because a spent bullet does not have to mean a shot.
class TurretTest : public arsenal_test::ArsenalTest {
protected:
    TurretTest() {
        wall = Box("Wall", {0, 0, 10}, {20, 20, 1});
        wallHp = wall->AddComponent<Health>();
        // Far more than a test can take off: six seconds of fire is about 120 shots of 10, or 1200
        // points, so the wall outlasts the longest burst.
        wallHp->HP = 100000;

        eng::GameObject* cam = tw.Create("TurretCamera");
        camera = cam->AddComponent<eng::VirtualCamera>();
        camera->Priority = 0;
        look = cam->AddComponent<eng::PanTiltLook>();

        eng::GameObject* hud = tw.Create("Hud");
        left = tw.Create("Left", hud)->AddComponent<eng::ui::RectTransform>();
        right = tw.Create("Right", hud)->AddComponent<eng::ui::RectTransform>();
        aim = hud->AddComponent<TurretAim>();
        aim->_left = left;
        aim->_right = right;
        hint = tw.Create("NoBullets", hud)->AddComponent<eng::ui::CanvasGroup>();
        hint->alpha = 0;
        count = tw.Create("Count", hud)->AddComponent<eng::ui::Text>();
        addAmmo = tw.Create("AddAmmo", hud);

        root = tw.Create("Turret");
        turret = root->AddComponent<Turret>();
        ammo = root->AddComponent<TurretAmmo>();
        ui = hud->AddComponent<TurretUI>();
        ui->_ammo = ammo;
        ui->_ammoTMP = count;
        ui->_noBullets = hint;
        ui->_addAmmoButton = addAmmo;
        leftGun = MakeGun("LeftGun", -0.15f);
        rightGun = MakeGun("RightGun", 0.15f);
        target = tw.Create("AimTarget");
        target->transform().SetPosition({0, 0, 9});
        main = tw.Create("MainFx")->AddComponent<eng::FeedbackPlayer>();
        // The firing effect runs until stopped; the wind-down finishes at once, so each play counts.
        eng::FeedbackStep hold;
        hold.Kind = eng::FeedbackKind::SetActive;
        hold.Repeat = -1;
        hold.RepeatDelay = 0.01f;
        main->Steps.push_back(hold);
        end = tw.Create("EndFx")->AddComponent<eng::FeedbackPlayer>();
        // Counts finishes of the wind-down, which is how a test can tell one play from a repeated
        // one.
        end->OnFinished += [this] { ++windDowns; };

        shooting = root->AddComponent<TurretShooting>();
        shooting->_aim = aim;
        shooting->_turretCamera = camera;
        shooting->_ammo = ammo;
        shooting->_ui = ui;
        shooting->_leftGun = leftGun;
        shooting->_rightGun = rightGun;
        // The guns' own transforms serve as the aim transforms, so whatever turns the aim turns
        // the line of fire too.
        shooting->_leftAim = &leftGun->transform();
        shooting->_rightAim = &rightGun->transform();
        shooting->_aimTarget = &target->transform();
        shooting->_mainFeedback = main;
        shooting->_endFeedback = end;
        // These handlers run when a gun really fires. A bullet spent while the gun's own delay
        // holds it back leaves no letter here.
        leftGun->OnShoot += [this](Vector3, eng::Quaternion) { shots.push_back('L'); };
        rightGun->OnShoot += [this](Vector3, eng::Quaternion) { shots.push_back('R'); };
        // All references above are set before this first frame, so no component updates with a
        // half-wired rig.
        tw.Step();
    }

    // Zero spread makes the hits repeatable, and zero delay leaves the rate of fire to
    // TurretShooting alone. Tests that want a gun to hold back raise _shootDelay afterwards.
    TurretGun* MakeGun(const char* name, float x) {
        TurretGun* g = Gun<TurretGun>(name);
        g->transform().SetPosition({x, 0, 0});
        g->_damage = 10;
        g->_impulse = 0;
        g->_spread = 0;
        g->_shootDelay = 0;
        return g;
    }
    // Changes the key state only; the turret reacts during the next step, and the key stays down
    // until Fire(false).
    void Fire(bool down) { eng::input::PressKey(eng::input::Key::B, down); }
    // The argument must be the count the test set before firing, with no grants in between.
    int Spent(int from) const { return from - ammo->Bullets(); }

    eng::GameObject* wall = nullptr;
    Health* wallHp = nullptr;
    eng::VirtualCamera* camera = nullptr;
    eng::PanTiltLook* look = nullptr;
    eng::ui::RectTransform* left = nullptr;
    eng::ui::RectTransform* right = nullptr;
    TurretAim* aim = nullptr;
    eng::ui::CanvasGroup* hint = nullptr;
    eng::ui::Text* count = nullptr;
    eng::GameObject* addAmmo = nullptr;
    eng::GameObject* root = nullptr;
    Turret* turret = nullptr;
    TurretAmmo* ammo = nullptr;
    TurretUI* ui = nullptr;
    TurretGun* leftGun = nullptr;
    TurretGun* rightGun = nullptr;
    eng::GameObject* target = nullptr;
    eng::FeedbackPlayer* main = nullptr;
    eng::FeedbackPlayer* end = nullptr;
    TurretShooting* shooting = nullptr;
    std::string shots;
    int windDowns = 0;
};

// One shot per 0.05 s of held fire, never two in a frame, and time past 0.05 s in a frame lost.
TEST_F(TurretTest, HeldFireSpendsOneBulletAndHitsOncePerTwentiethOfASecondAtMostOnceAFrame) {
    struct Case {
        float dt;
        int frames;
        int shots;
    };
    // At 1/60 s a shot falls on every third frame, so 60 frames give 20. At 1/30 s one frame is
    // too short and two make 0.067 s, so 30 frames give 15 and not 20. Frames of 0.1 s and 0.25 s
    // are each longer than the interval, yet give one shot apiece: 10 and 4.
    for (const Case c : {Case{1.0f / 60, 60, 20}, Case{1.0f / 30, 30, 15}, Case{0.1f, 10, 10}, Case{0.25f, 4, 4}}) {
        SCOPED_TRACE(testing::Message() << "frame " << c.dt << " s");
        ammo->SetBullets(1000);
        turret->Activate();
        shots.clear();
        // Clears the time left over from the previous case, which could otherwise shift the first
        // shot and change the count.
        shooting->_shootTime = 0;
        // The wall keeps its damage from case to case, so the loss is measured from here.
        const int hp0 = wallHp->HP;
        Fire(true);
        tw.Step(c.frames, c.dt);
        Fire(false);
        // One frame with the key up lets the release take effect before the next case; it must add
        // no shot of its own.
        tw.Step(1, c.dt);
        EXPECT_EQ(Spent(1000), c.shots);
        EXPECT_EQ(static_cast<int>(shots.size()), c.shots);
        EXPECT_EQ(hp0 - wallHp->HP, 10 * c.shots);
    }
}

TEST_F(TurretTest, GunsTakeTurnsStartingWithTheLeft) {
    ammo->SetBullets(10);
    turret->Activate();
    Fire(true);
    tw.Step(15);  // five shots at 60 Hz
    EXPECT_EQ(shots, "LRLRL");
}

TEST_F(TurretTest, ABulletIsSpentEachTwentiethEvenWhileTheGunsOwnGateHoldsTheShotBack) {
    // Ten seconds outlasts the one second of fire below, so each gun gets a single shot. Of the 20
    // bullets spent, two reach the wall, which loses 20 points.
    leftGun->_shootDelay = rightGun->_shootDelay = 10;
    ammo->SetBullets(100);
    turret->Activate();
    const int hp0 = wallHp->HP;
    Fire(true);
    tw.Step(60);
    EXPECT_EQ(Spent(100), 20);
    EXPECT_EQ(shots, "LR") << "each gun fired once, then its gate held";
    EXPECT_EQ(hp0 - wallHp->HP, 20);
}

TEST_F(TurretTest, AnUnmannedTurretIgnoresTheTrigger) {
    ammo->SetBullets(100);
    // Stock and trigger are both ready here; the missing Activate is the one thing that holds fire
    // back.
    Fire(true);
    tw.Step(30);
    EXPECT_EQ(Spent(100), 0);
    EXPECT_TRUE(shots.empty());
    EXPECT_FALSE(main->IsPlaying()) << "no firing effect from a turret nobody sits in";
}

TEST_F(TurretTest, RunningDryStopsFiringFlaresTheHintWindsDownOnceAndOffersTheAd) {
    ammo->SetBullets(3);
    turret->Activate();
    Fire(true);
    // Three frames can spend one bullet of the three, so the stock is not yet empty and the ad
    // button must still be hidden.
    tw.Step(3);
    EXPECT_TRUE(main->IsPlaying()) << "the firing effect starts with the press";
    EXPECT_FALSE(addAmmo->ActiveSelf());
    // The stock is gone after about nine frames, leaving some fifty empty ones with fire held, in
    // which a repeated wind-down would show up.
    tw.Step(57);
    EXPECT_EQ(ammo->Bullets(), 0);
    EXPECT_EQ(shots, "LRL") << "nothing fires once the stock is empty";
    EXPECT_EQ(windDowns, 1) << "the wind-down plays once, not every empty frame";
    EXPECT_FALSE(main->IsPlaying()) << "the firing effect stops 50 ms after the wind-down";
    // The bound is below 1 because the hint also falls while it is being raised: at 60 Hz one
    // frame's fall is 5/60, about 0.083, so a full hint may read 0.917.
    EXPECT_GT(hint->alpha, 0.9f) << "the hint rises 15 a second and falls 5 while fire is held";
    EXPECT_TRUE(addAmmo->ActiveSelf());
    EXPECT_EQ(count->text, "0");
    Fire(false);
    // Half a second is ample, as a full fade at 5 a second takes 0.2 s.
    tw.Step(30);
    EXPECT_NEAR(hint->alpha, 0.0f, 1e-6f) << "the hint fades out at 5 a second once let go";
    EXPECT_EQ(windDowns, 1);
    Fire(true);  // a press on an empty stock starts nothing
    tw.Step(10);
    EXPECT_EQ(windDowns, 1);
    EXPECT_FALSE(main->IsPlaying());
}

TEST_F(TurretTest, LettingGoWindsTheFiringEffectDownFiftyMillisecondsLater) {
    ammo->SetBullets(100);
    turret->Activate();
    Fire(true);
    tw.Step(10);
    Fire(false);
    // Frames of 20 ms put the 50 ms limit between two checks: one frame after the release is
    // inside it, and three more make 80 ms, which is past it.
    tw.Step(1, 0.02f);
    EXPECT_EQ(windDowns, 1);
    EXPECT_TRUE(main->IsPlaying()) << "still running within the 50 ms";
    tw.Step(3, 0.02f);
    EXPECT_FALSE(main->IsPlaying());
    EXPECT_EQ(windDowns, 1);
}

// The view narrows from 23° to 20° and the look slows from 150 to 90 while firing; the
// crosshair halves close from ±70 to ±30; all come back once the trigger is let go.
TEST_F(TurretTest, FiringNarrowsTheViewSlowsTheLookAndClosesTheCrosshair) {
    // Six seconds of fire spends about 120 bullets, so the stock cannot run dry and end the firing
    // state early.
    ammo->SetBullets(10000);
    turret->Activate();
    tw.Step(2);
    EXPECT_FLOAT_EQ(camera->FieldOfView, 23);
    EXPECT_FLOAT_EQ(look->HorizontalAxis.MaxSpeed, 150);
    EXPECT_FLOAT_EQ(look->VerticalAxis.MaxSpeed, 150);
    EXPECT_FLOAT_EQ(left->anchoredPosition().x, -70);
    EXPECT_FLOAT_EQ(right->anchoredPosition().x, 70);
    Fire(true);
    tw.Step(2);
    // The look speed switches at once, so it is compared exactly after two frames, while the view
    // and crosshair ease over and are checked with a tolerance after six seconds.
    EXPECT_FLOAT_EQ(look->HorizontalAxis.MaxSpeed, 90);
    EXPECT_FLOAT_EQ(look->VerticalAxis.MaxSpeed, 90);
    EXPECT_LT(camera->FieldOfView, 23);
    tw.StepSeconds(6);
    EXPECT_NEAR(camera->FieldOfView, 20, 0.01f);
    EXPECT_NEAR(left->anchoredPosition().x, -30, 0.02f);
    EXPECT_NEAR(right->anchoredPosition().x, 30, 0.02f);
    // The tolerance above would accept 19.995, so this check separately rules out overshooting the
    // lower limit.
    EXPECT_GE(camera->FieldOfView, 20) << "never narrower than 20°";
    Fire(false);
    tw.Step(2);
    EXPECT_FLOAT_EQ(look->HorizontalAxis.MaxSpeed, 150);
    tw.StepSeconds(6);
    EXPECT_NEAR(camera->FieldOfView, 23, 0.01f);
    EXPECT_NEAR(left->anchoredPosition().x, -70, 0.02f);
}

TEST_F(TurretTest, StockSavesOnGrantsNotOnShotsAndAfterARestartHoldsTheLastSavedCount) {
    ammo->AddBullets(100);
    EXPECT_EQ(eng::Prefs::GetInt("TurretBullets"), 100);
    turret->Activate();
    Fire(true);
    tw.Step(60);
    Fire(false);
    tw.Step();
    // Sixty frames spend 20 of the 100 bullets. The save still says 100, which is why the fresh
    // stock at the end reads 100 and not 80.
    EXPECT_EQ(ammo->Bullets(), 80);
    EXPECT_EQ(eng::Prefs::GetInt("TurretBullets"), 100) << "shots are not saved";
    // A new run: every stock gone, a fresh one reads the save.
    eng::World::Get().Destroy(root);
    // The old stock must be gone before the new one is created, or the new one would join the
    // running count instead of reading the save. From here on ammo, turret and shooting belong to
    // a destroyed object and must not be used.
    tw.Step();
    TurretAmmo* fresh = tw.Create("Turret2")->AddComponent<TurretAmmo>();
    tw.Step();
    EXPECT_EQ(fresh->Bullets(), 100);
}

TEST_F(TurretTest, TurretsOfOneSceneShareTheirStock) {
    ammo->SetBullets(50);
    TurretAmmo* other = tw.Create("OtherTurret")->AddComponent<TurretAmmo>();
    tw.Step();
    EXPECT_EQ(other->Bullets(), 50) << "a later turret joins the running count, not the save";
    ammo->DecreaseBullets();
    EXPECT_EQ(other->Bullets(), 49);
    // Saving through the other turret writes 49, although the bullet was taken through the first,
    // so both work on one count.
    other->SaveBullets();
    EXPECT_EQ(eng::Prefs::GetInt("TurretBullets"), 49);
}

TEST_F(TurretTest, GrantsAddExactlyTheirBulletsAndSaveAtOnce) {
    TestAction* source = tw.Create("AmmoBox")->AddComponent<TestAction>();
    eng::GameObject* pickupObject = tw.Create("Pickup");
    // The object stays inactive until the source and the stock are assigned, so the pickup does
    // not become active with empty references.
    pickupObject->SetActive(false);
    TurretAddAmmoTrigger* pickup = pickupObject->AddComponent<TurretAddAmmoTrigger>();
    pickup->IAction = source;
    pickup->_ammo = ammo;
    pickupObject->SetActive(true);
    ammo->SetBullets(7);
    source->OnInvoke.Raise();
    // 7 + 150: one raise of the event grants the pickup's bullets once.
    EXPECT_EQ(ammo->Bullets(), 157);
    EXPECT_EQ(eng::Prefs::GetInt("TurretBullets"), 157);

    eng::Log::Capture(true);
    // Drops lines captured earlier, so the match below can come only from RewardGet.
    eng::Log::ClearCaptured();
    ammo->RewardGet();
    // 157 + 500: the reward adds to the stock and does not replace it.
    EXPECT_EQ(ammo->Bullets(), 657);
    EXPECT_EQ(eng::Prefs::GetInt("TurretBullets"), 657);
    const auto& lines = eng::Log::Captured();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "<color=green>Analytics: reward_skipBossTimer</color>"), lines.end());
    // Capture is a global switch, so it is turned off again before other tests run.
    eng::Log::Capture(false);
}

TEST_F(TurretTest, TheStockNeverGoesBelowZeroNorWrapsPastTheIntLimit) {
    ammo->SetBullets(0);
    ammo->DecreaseBullets();
    EXPECT_EQ(ammo->Bullets(), 0);
    ammo->AddBullets(-5);
    EXPECT_EQ(ammo->Bullets(), 0) << "a negative grant adds nothing";
    // Leaves room for 10 more bullets. A grant of 500 would pass the limit by 490, so the sum has
    // to be capped before it overflows, and the capped value is also what gets saved.
    ammo->SetBullets(INT_MAX - 10);
    ammo->AddBullets(500);
    EXPECT_EQ(ammo->Bullets(), INT_MAX);
    EXPECT_EQ(eng::Prefs::GetInt("TurretBullets"), INT_MAX);
}

}  // namespace
