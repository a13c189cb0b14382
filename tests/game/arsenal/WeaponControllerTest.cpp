// The hit protocol as the controller drives it from the Hit key, and the player's slot on top.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/arsenal/AbstractWeaponController.h"
#include "game/player/WeaponController.h"
#include "tests/game/arsenal/ArsenalFixture.h"

using arsenal_test::RecordingWeapon;
using Calls = std::vector<std::string>;

namespace {

// Counts the physics steps, so holds can be checked against them.
class StepCounter : public eng::Component {
    ENG_COMPONENT(StepCounter, eng::Component)
public:
    // Tests compare it with a value saved beforehand, because the constructor has already run a
    // frame by the time a test starts.
    int steps = 0;

protected:
    void OnPhysicsStep() override { ++steps; }
};

// One enabled controller with one recording gun and no twin. The tests only move the Hit key and
// the clock, then read the order of the calls the gun wrote down.
class HitProtocol : public arsenal_test::ArsenalTest {
protected:
    HitProtocol() {
        eng::GameObject* o = tw.Create("Controller");
        counter = o->AddComponent<StepCounter>();
        controller = o->AddComponent<AbstractWeaponController>();
        weapon = Gun<RecordingWeapon>("Main");
        controller->Weapon = weapon;
        controller->EnableWeapon();
        // A frame passes with the key up before each test, so a test's press is the first the
        // controller sees.
        tw.Step();
    }
    StepCounter* counter = nullptr;
    AbstractWeaponController* controller = nullptr;
    RecordingWeapon* weapon = nullptr;
};

TEST_F(HitProtocol, APressStartsAndHoldsAtOnceThenHoldsEveryPhysicsStepAndEndsAfterTheRelease) {
    // Taken before the press, so the physics steps of the press's own frame are counted too. If
    // the counter then goes up by 15, the gun must have 16 holds.
    const int steps0 = counter->steps;
    Hit(true);
    tw.Step();
    // An assertion rather than an expectation, since the two indexed reads below would run past
    // the end of a shorter list.
    ASSERT_GE(weapon->calls.size(), 2u);
    EXPECT_EQ(weapon->calls[0], "start");
    EXPECT_EQ(weapon->calls[1], "hold") << "the first hold comes with the press";
    tw.Step(30);
    EXPECT_EQ(weapon->Count("hold"), 1 + counter->steps - steps0) << "then one per physics step";
    EXPECT_EQ(weapon->Count("end"), 0);
    Hit(false);
    tw.Step(3);
    EXPECT_EQ(weapon->Count("end"), 1);
    EXPECT_EQ(weapon->calls.back(), "end");
}

TEST_F(HitProtocol, ATapShorterThanAStepStillEndsAtTheNextStep) {
    const int steps0 = counter->steps;
    Hit(true);
    // A frame this short may or may not contain a physics step, depending on the time already
    // built up. The expected number of holds is therefore computed from the counter instead of
    // being written as a constant.
    tw.Step(1, 0.001f);
    Hit(false);
    const int holds = 1 + counter->steps - steps0;  // the press's own and one per step it spanned
    EXPECT_EQ(weapon->Count("start"), 1);
    EXPECT_EQ(weapon->Count("hold"), holds);
    // The physics step in this longer frame must deliver the end and no further hold, which is why
    // the hold count is compared again with the same number.
    tw.Step(1, 0.02f);
    EXPECT_EQ(weapon->Count("hold"), holds);
    EXPECT_EQ(weapon->calls.back(), "end");
    EXPECT_EQ(weapon->Count("end"), 1);
}

TEST_F(HitProtocol, ASecondPressRestartsTheHoldWithoutEndingTheFirst) {
    Hit(true);
    tw.Step(5);
    Hit(false);
    // The frame is kept short so that the second press arrives before the end of the first hold is
    // due. The zero ends expected below depend on that gap.
    tw.Step(1, 0.005f);
    Hit(true);
    tw.Step(1, 0.005f);
    EXPECT_EQ(weapon->Count("start"), 2);
    EXPECT_EQ(weapon->Count("end"), 0);
    Hit(false);
    tw.Step(3);
    EXPECT_EQ(weapon->Count("end"), 1);
}

TEST_F(HitProtocol, TheTwinFollowsRightAfterTheMainWeapon) {
    RecordingWeapon* twin = Gun<RecordingWeapon>("Twin");
    controller->Weapon2 = twin;
    Hit(true);
    tw.Step(10);
    Hit(false);
    tw.Step(3);
    // Comparing the whole lists checks the kind, number and order of the calls in one go, so a
    // hold too many or a missing end on the twin shows up.
    EXPECT_EQ(twin->calls, weapon->calls);
}

TEST_F(HitProtocol, NoPressesReachTheWeaponOnceDisabled) {
    controller->DisableWeapon();
    Hit(true);
    tw.Step(5);
    EXPECT_TRUE(weapon->calls.empty());
}

// The player's slot: the first press only raises the weapon, the shot follows the zoom delay.
class PlayerSlot : public arsenal_test::ArsenalTest {
protected:
    PlayerSlot() {
        eng::GameObject* player = tw.Create("Player");
        player->SetActive(false);  // wired before it is created, as a scene file would be
        aim = player->AddComponent<WeaponAnimationSystem>();
        eng::GameObject* holder = tw.Create("Holder", player);
        slot = player->AddComponent<WeaponController>();
        slot->_weaponHolder = &holder->transform();
        slot->WeaponAnimationSystem = aim;
        // The slot and the aim system point at each other, so both components must exist before
        // either link is set, and both links are in place before the player is activated.
        aim->_weaponController = slot;
        player->SetActive(true);
        slot->EnableWeapon();
        weapon = Gun<RecordingWeapon>("Main");
        // The slot is enabled before it gets its gun, and the null second argument means there is
        // no twin.
        slot->ChangeWeapon(weapon, nullptr);
        tw.Step();
    }
    WeaponAnimationSystem* aim = nullptr;
    WeaponController* slot = nullptr;
    RecordingWeapon* weapon = nullptr;
};

TEST_F(PlayerSlot, TheFirstPressAimsAndFiresAfterTheZoomDelay) {
    Hit(true);
    tw.Step();
    EXPECT_TRUE(aim->IsAimOn);
    EXPECT_EQ(weapon->Count("start"), 0);
    // Together with the next wait this brackets the delay: nothing after one frame and 0.45 s, one
    // start after 0.1 s more, so the shot falls about half a second after the press.
    tw.StepSeconds(0.45f);
    EXPECT_EQ(weapon->Count("start"), 0);
    tw.StepSeconds(0.1f);
    EXPECT_EQ(weapon->Count("start"), 1);
}

TEST_F(PlayerSlot, ADelayedPressDiesWithTheWeaponSwitchedOff) {
    Hit(true);
    tw.Step();
    slot->DisableWeapon();  // the player died while raising the gun
    // Well past the zoom delay, so a press that was still pending would have fired by now.
    tw.StepSeconds(1);
    EXPECT_EQ(weapon->Count("start"), 0);
    // The key is released while the slot is off, so that the next Hit(true) is a new press and not
    // the old one still held.
    Hit(false);
    tw.Step();
    slot->EnableWeapon();
    Hit(true);
    tw.Step();
    EXPECT_EQ(weapon->Count("start"), 1) << "presses are taken again at once (the aim is on)";
}

TEST_F(PlayerSlot, AGunSwitchedInDuringAHoldGetsNothingUntilItsOwnPress) {
    // With the aim already on, the press reaches the gun without the zoom delay, so five frames
    // are enough for its start.
    aim->AimSetEnable(true);
    Hit(true);
    tw.Step(5);
    ASSERT_EQ(weapon->Count("start"), 1);
    auto* next = Gun<RecordingWeapon>("Next");
    slot->ChangeWeapon(next, nullptr);
    tw.Step(5);
    Hit(false);
    tw.Step(3);
    // An empty list rules out an end as well as holds: the release of a press that began with the
    // old gun must not reach the new one.
    EXPECT_TRUE(next->calls.empty());
    Hit(true);
    tw.Step();
    ASSERT_GE(next->calls.size(), 2u);
    EXPECT_EQ(next->calls[0], "start");
}

TEST_F(PlayerSlot, EveryAimToggleInterruptsTheWeapon) {
    aim->ToggleAim();
    aim->ToggleAim();
    // One end for switching the aim on and one for switching it off, although no key was pressed
    // and no hold was running.
    EXPECT_EQ(weapon->Count("end"), 2);  // the base interrupt ends the hold
}

TEST_F(PlayerSlot, SettingUpTheSameWeaponTwiceKicksTheRecoilOnce) {
    // Count() gives the listeners on the event. One is there once the constructor has run, and a
    // second would kick the recoil twice for each shot.
    const size_t before = weapon->OnShoot.Count();
    aim->SetupWeapon(weapon, nullptr);
    aim->SetupWeapon(weapon, nullptr);
    EXPECT_EQ(weapon->OnShoot.Count(), before);
    EXPECT_EQ(before, 1u);
}

TEST_F(PlayerSlot, AimModeBlendsTheArmsOverItsTime) {
    eng::GameObject* arm = tw.Create("Arm");
    auto* right = arm->AddComponent<eng::AimSolver>();
    auto* left = arm->AddComponent<eng::AimSolver>();
    // Both weights start at zero, so whatever is read later comes from the blend.
    right->positionWeight = left->positionWeight = 0;
    aim->_rightIkAim = right;
    aim->_leftIkAim = left;
    aim->ToggleAim();
    // About half of the blend, which is over by 0.31 s. The wide bounds only demand a value
    // clearly between the ends, so neither the frame length nor the shape of the curve matters.
    tw.StepSeconds(0.15f);
    EXPECT_GT(right->positionWeight, 0.2f);
    EXPECT_LT(right->positionWeight, 0.8f);
    tw.StepSeconds(0.16f);
    EXPECT_FLOAT_EQ(right->positionWeight, 1);
    EXPECT_FLOAT_EQ(left->positionWeight, 0) << "no twin: the left arm stays";
    aim->ToggleAim();
    tw.StepSeconds(0.31f);
    EXPECT_FALSE(aim->IsAimOn);
    EXPECT_FLOAT_EQ(right->positionWeight, 0);

    auto* twin = Gun<RecordingWeapon>("Twin");
    // The aim is off again at this point, so the toggle below switches it on with a pair of guns
    // in the slot.
    slot->ChangeWeapon(Gun<RecordingWeapon>("Pair"), twin);
    aim->ToggleAim();
    tw.StepSeconds(0.31f);
    EXPECT_FLOAT_EQ(left->positionWeight, 1) << "with a twin both arms aim";
}

}  // namespace

namespace {

// On the desktop the left mouse button fires too, but only while the cursor is locked.
class MouseFire : public HitProtocol {
protected:
    // The cursor lock is not part of the test world, so it is released here or the next test would
    // start with it locked.
    ~MouseFire() override { eng::input::SetCursorLocked(false); }
    void Mouse(bool down) { eng::input::PressMouse(eng::input::MouseButton::Left, down); }
};

TEST_F(MouseFire, TheLeftButtonFiresAndHoldsOnlyWithTheCursorLocked) {
    // A whole click, press and release, is made with the cursor free, so no button is still down
    // when the cursor is locked.
    Mouse(true);
    tw.Step();
    Mouse(false);
    tw.Step();
    EXPECT_TRUE(weapon->calls.empty()) << "a free cursor clicks the touch controls, not the gun";
    eng::input::SetCursorLocked(true);
    Mouse(true);
    tw.Step(10);
    EXPECT_EQ(weapon->Count("start"), 1);
    // Ten frames have no fixed number of physics steps here, so the check only asks for clearly
    // more than the press's own hold.
    EXPECT_GT(weapon->Count("hold"), 5);
    EXPECT_EQ(weapon->Count("end"), 0);
    Mouse(false);
    tw.Step(3);
    EXPECT_EQ(weapon->Count("end"), 1);
}

}  // namespace
