// The quick weapon row and the small HUD pieces around it. The row is checked in the game scene
// with the player's real weapon slot: four slots, the gravity gun in slot 0, the tool gun held at
// the start; the pieces on small rigs of their own.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/pool/PoolModule.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/arsenal/AmmoDisplay.h"
#include "game/arsenal/CharacterSyringeApplier.h"
#include "game/arsenal/ExitButton.h"
#include "game/arsenal/FastSelectorItem.h"
#include "game/arsenal/FastSelectorPanel.h"
#include "game/arsenal/GravigunPopup.h"
#include "game/arsenal/HorizontalGrid.h"
#include "game/arsenal/ItemIconHolder.h"
#include "game/arsenal/JumpEnergyIndicator.h"
#include "game/arsenal/StatusBar.h"
#include "game/arsenal/StatusElement.h"
#include "game/arsenal/SyringeProcessor.h"
#include "game/arsenal/UltimateButton.h"
#include "game/core/ui/Notification.h"
#include "game/player/CharacterThirdPerson.h"
#include "game/player/JetLegs.h"
#include "game/player/LegsController.h"
#include "game/player/WeaponController.h"
#include "game/titan/UltimateControllerAbstract.h"
#include "tests/game/arsenal/ArsenalFixture.h"
#include "tests/game/core/GameSceneFixture.h"

namespace {

// Works on the loaded game scene: weapons are changed through the player's WeaponController, and
// the panel is then read to see how the row followed.
class QuickRow : public game_scene_test::GameSceneTest {
protected:
    QuickRow() {
        panel = FastSelectorPanel::Instance.Get();
        slot = Find("Player")->GetComponent<WeaponController>();
    }
    eng::GameObject* T(const char* name) { return tw.world().LoadTemplate(std::string("templates/") + name + ".json"); }
    // Goes through the weapon slot and not the panel, so each test also covers the panel hearing
    // of the change. The step lets the change settle before the row is read.
    void Equip(const char* name, bool akimbo = false) {
        slot->CreateAndChangeWeapon(T(name), akimbo);
        tw.Step();
    }
    FastSelectorItem* Slot(int i) { return panel->_items[static_cast<size_t>(i)].Get(); }
    // An empty slot gives an empty string, so a comparison with a weapon's name fails cleanly
    // instead of reading through null.
    std::string Held(int i) {
        eng::GameObject* w = Slot(i)->Weapon.Get();
        return w ? w->GetComponent<AbstractWeapon>()->InventoryName : "";
    }
    // Finds the selected slot by its visible frame and gives -1 when none is shown. It goes
    // through all four slots rather than stopping at the first, so that a second lit frame is
    // caught.
    int Selected() {
        int s = -1;
        for (int i = 0; i < 4; ++i)
            if (Slot(i)->_selectionFrame->ActiveSelf()) {
                EXPECT_EQ(s, -1) << "one selection frame at a time";
                s = i;
            }
        return s;
    }
    FastSelectorPanel* panel = nullptr;
    WeaponController* slot = nullptr;
};

TEST_F(QuickRow, FillsInOrderReusesTheLeastRecentlyUsedSlotAndKeepsSlotZeroForTheGravityGun) {
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->_items.size(), 4u);
    EXPECT_EQ(Held(0), "GraviGun");
    EXPECT_EQ(Held(1), "ToolGun") << "the weapon held at the start";
    EXPECT_EQ(Selected(), 1);
    Equip("Rifle");
    Equip("Shotgun");
    EXPECT_EQ((std::vector<std::string>{Held(1), Held(2), Held(3)}), (std::vector<std::string>{"ToolGun", "Rifle", "Shotgun"}));
    // The order runs from least to most recently used. Slot 0 is left out of it, which is what
    // keeps the gravity gun from being replaced.
    EXPECT_EQ(panel->_changeOrder, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Selected(), 3);

    // Slot 1 moves from the front of the order to the back, {1, 2, 3} to {2, 3, 1}, and no second
    // tool gun appears in the row.
    Equip("ToolGun");  // again: its slot becomes the most recent
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(panel->_changeOrder, (std::vector<int>{2, 3, 1}));

    Equip("GraviGun");  // only selects slot 0
    EXPECT_EQ(Selected(), 0);
    // Unchanged, because selecting slot 0 does not count as a use in the order.
    EXPECT_EQ(panel->_changeOrder, (std::vector<int>{2, 3, 1}));

    // The front of {2, 3, 1} is slot 2. It takes the new weapon and moves to the back, leaving {3,
    // 1, 2}.
    Equip("TimeGun");  // the row is full: the rifle's slot, least recently used, takes it
    EXPECT_EQ(Held(2), "TimeGun");
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(panel->_changeOrder, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(Slot(2)->_nameField->text, Slot(2)->Weapon->GetComponent<AbstractWeapon>()->DisplayName);
    EXPECT_EQ(Held(0), "GraviGun");
}

TEST_F(QuickRow, ReEquippingWithAnotherAkimboFlagKeepsTheSlotsFlag) {
    Equip("Rifle", false);
    Equip("Shotgun");
    Equip("Rifle", true);
    // The rifle went into slot 2 and the order is {1, 2, 3} by now. Had the new flag made it count
    // as another weapon, it would have taken slot 1, so slot 2 shows that the flag plays no part
    // in the match.
    EXPECT_EQ(Selected(), 2);
    EXPECT_FALSE(Slot(2)->IsAkimbo);
}

TEST_F(QuickRow, PressingASlotReEquipsItsWeaponAndMakesItTheMostRecent) {
    Equip("Rifle");
    Equip("Shotgun");
    // The press goes the other way round from Equip: the slot asks the weapon controller for its
    // weapon, and the row then updates as for any other change, {1, 2, 3} to {1, 3, 2}.
    Slot(2)->ApplyWeapon();
    tw.Step();
    EXPECT_EQ(slot->Weapon->InventoryName, "Rifle");
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(panel->_changeOrder, (std::vector<int>{1, 3, 2}));
    Slot(0)->ApplyWeapon();
    tw.Step();
    EXPECT_EQ(slot->Weapon->InventoryName, "GraviGun");
    EXPECT_EQ(Selected(), 0);
    // Setting a null weapon empties the slot, so the press that follows must leave the gravity gun
    // in hand.
    Slot(3)->SetupWeapon(nullptr, false);  // an empty slot's press does nothing
    Slot(3)->ApplyWeapon();
    tw.Step();
    EXPECT_EQ(slot->Weapon->InventoryName, "GraviGun");
}

TEST_F(QuickRow, TheJumpEnergyGaugeShowsWhileTheJetLegsHoverAndFollowsTheirEnergy) {
    // The child is what gets hidden, so it is the child's active state that is checked and not
    // that of JumpEnergy itself.
    eng::GameObject* fill = &Find("JumpEnergy")->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(fill->ActiveSelf()) << "hidden without jet legs";
    auto* legs = Find("Player")->GetComponent<LegsController>();
    legs->SetImplant(tw.world().LoadTemplate("templates/JetLegs.json"));
    tw.StepSeconds(1);
    EXPECT_TRUE(fill->ActiveSelf());
    auto* mover = Find("Player")->GetComponentInChildren<CharacterThirdPerson>();
    // Holding jump lifts on the jets and drains the energy; the gauge follows it down.
    eng::input::PressKey(eng::input::Key::Space, true);
    tw.StepSeconds(1.5f);
    auto* image = fill->GetComponent<eng::ui::Image>();
    // This proves that energy was really drained; without it the comparison below would also pass
    // on a gauge stuck at full.
    EXPECT_LT(image->fillAmount(), 0.95f);
    // The fill is the share of the capacity that is left, from 0 to 1. The tolerance allows for
    // the gauge and the mover being a frame apart.
    EXPECT_NEAR(image->fillAmount(), mover->EnergyCurrent / mover->_energyCapacity, 0.02f);
    // The key is let go before the legs are changed, so that the held jump does not carry on into
    // the rest of the test.
    eng::input::PressKey(eng::input::Key::Space, false);
    legs->SetImplant(tw.world().LoadTemplate("templates/DefaultLegs.json"));
    tw.Step(3);
    EXPECT_FALSE(fill->ActiveSelf()) << "hidden again with other legs";
}

TEST_F(QuickRow, TheAmmoTextStartsHiddenAndShowsTheCountItIsGiven) {
    // As with the energy gauge, the text is a child that is switched on and off under its display.
    eng::GameObject* text = &Find("AmmoText")->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(text->ActiveSelf());
    // The static calls reach whichever display is registered, here the one in the scene.
    AmmoDisplay::SetEnable(true);
    AmmoDisplay::SetAmmoText(37);
    EXPECT_TRUE(text->ActiveSelf());
    EXPECT_EQ(text->GetComponent<eng::ui::Text>()->text, "37");
    AmmoDisplay::SetEnable(false);
    EXPECT_FALSE(text->ActiveSelf());
    // A second display removes itself; the first keeps answering.
    // Held by a handle: the removed object's memory is gone.
    eng::Ref<eng::GameObject> second = tw.Create("SecondAmmo");
    second->AddComponent<AmmoDisplay>();
    tw.Step();
    EXPECT_FALSE(second.Get());
    // Goes to the first display, which shows that the second one did not take over the static
    // access before it was removed.
    AmmoDisplay::SetAmmoText(5);
    EXPECT_EQ(text->GetComponent<eng::ui::Text>()->text, "5");
}

// The gravity gun offer, with the scene's welcome popup dismissed first.
class GravigunOffer : public game_scene_test::GameSceneTest {
protected:
    // Makes the offer by hand, so its three seconds run from this call and not from the start of
    // the scene.
    GravigunPopup* MakePopup() {
        eng::GameObject* o = tw.Create("GravigunOffer");
        auto* p = o->AddComponent<GravigunPopup>();
        p->_weapon = tw.world().LoadTemplate("templates/GraviGun.json");
        return p;
    }
    // Read afresh at each use instead of being kept, so the tests see the notification that is
    // current at that moment.
    Notification* Popup() { return Notification::_instance.Get(); }
    // The scene's welcome popup comes 3 s in; it is closed first.
    void DismissAny() {
        tw.StepSeconds(3.2f);
        if (Popup() && Popup()->IsOpen()) {
            // Shows the close button directly, which saves waiting out its countdown before Close.
            Popup()->EnableCloseButton();
            Popup()->Close();
        }
        tw.Step();
    }
    std::string Held() { return Find("Player")->GetComponent<WeaponController>()->Weapon->InventoryName; }
};

TEST_F(GravigunOffer, ShowsOnceThreeSecondsInAndBothAcceptAndCloseEquipTheGravityGun) {
    DismissAny();
    // If the gravity gun were in hand already, the check after closing would prove nothing.
    ASSERT_NE(Held(), "GraviGun");
    MakePopup();
    tw.StepSeconds(2.8f);
    // At 2.8 s the offer is not due. The next 0.4 s bring the total to 3.2 s, just past the three
    // seconds.
    EXPECT_FALSE(eng::Prefs::HasKey("GraviGunOffered"));
    tw.StepSeconds(0.4f);
    ASSERT_TRUE(Popup()->IsOpen());
    // The key is written when the offer appears, not when it is answered, so an offer that is
    // shown counts as made whatever the player does with it.
    EXPECT_EQ(eng::Prefs::GetInt("GraviGunOffered"), 1);
    tw.StepSeconds(3.1f);  // the close button shows after its countdown
    Popup()->Close();
    tw.Step(2);
    EXPECT_EQ(Held(), "GraviGun") << "closing still equips it";

    // Another start: the key is there, nothing is offered.
    Find("Player")->GetComponent<WeaponController>()->CreateAndChangeWeapon(tw.world().LoadTemplate("templates/Rifle.json"), false);
    MakePopup();
    // Five seconds is well past the three at which an offer would have come, so a closed popup
    // here means it was left out and not just late.
    tw.StepSeconds(5);
    EXPECT_FALSE(Popup()->IsOpen());
    EXPECT_EQ(Held(), "Rifle");
}

TEST_F(GravigunOffer, WaitsForAPopupAlreadyOnScreenAndAcceptEquips) {
    DismissAny();
    // Another notification takes the screen before the offer's time is up, with no sprite or
    // callbacks of its own.
    Notification::ShowNotificationS(nullptr, "Something else", nullptr, nullptr, false);
    MakePopup();
    tw.StepSeconds(4);
    // The missing key shows that the waiting offer has not been used up, so it can still come once
    // the screen is free.
    EXPECT_FALSE(eng::Prefs::HasKey("GraviGunOffered")) << "the other popup is not pushed aside";
    Popup()->Accept();
    // A few frames after the first popup is accepted the offer opens by itself, with no new three
    // second wait.
    tw.Step(3);
    ASSERT_TRUE(Popup()->IsOpen());
    EXPECT_TRUE(eng::Prefs::HasKey("GraviGunOffered"));
    Popup()->Accept();
    tw.Step(2);
    EXPECT_EQ(Held(), "GraviGun");
}

// Pieces on rigs of their own.
class HudRig : public arsenal_test::ArsenalTest {
protected:
    // Makes an object with a RectTransform of the given size, at the top level or under `parent`.
    eng::ui::RectTransform* Rect(const char* name, float w, float h, eng::GameObject* parent = nullptr) {
        auto* r = tw.Create(name, parent)->AddComponent<eng::ui::RectTransform>();
        r->SetSizeDelta({w, h});
        return r;
    }
};

TEST_F(HudRig, TheGridCentresItsRowOnItsOrigin) {
    eng::GameObject* row = tw.Create("Row");
    auto* grid = row->AddComponent<HorizontalGrid>();
    grid->Items = {Rect("A", 100, 50, row), Rect("B", 200, 50, row), Rect("C", 100, 50, row)};
    grid->_offset = 10;
    grid->PlaceItems();
    // The row is 100 + 200 + 100 plus two gaps of 10, 420 in all, and starts at -210. The first
    // centre is -210 + 50 = -160, the second -210 + 110 + 100 = 0 and the third 160.
    EXPECT_FLOAT_EQ(grid->Items[0]->anchoredPosition().x, -160);
    EXPECT_FLOAT_EQ(grid->Items[1]->anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(grid->Items[2]->anchoredPosition().x, 160);
    grid->Items = {};
    grid->PlaceItems();  // an empty row is no fault
}

TEST_F(HudRig, ASlotsIconTakesTheSpriteAtTwoThirdsItsSizeAndAWideIconDoublesTheBack) {
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide" : "square");
        eng::GameObject* weapon = tw.Create("Weapon");
        weapon->AddComponent<AbstractWeapon>()->DisplayName = "Blaster";
        auto* icon = weapon->AddComponent<ItemIconHolder>();
        icon->Sprite = "ui/button_fire.png";
        icon->IsWide = wide;
        eng::GameObject* o = tw.Create("Slot");
        auto* item = o->AddComponent<FastSelectorItem>();
        // The back starts 40 wide and 50 high, so the results tell the two sides apart: 50 and 100
        // come from the height, once and twice, and the old width does not matter.
        item->_back = Rect("Back", 40, 50, o);
        item->_icon = Rect("Icon", 10, 10, o)->gameObject().AddComponent<eng::ui::Image>();
        item->_nameField = tw.Create("Name", o)->AddComponent<eng::ui::Text>();
        item->SetupWeapon(weapon, false);
        const auto& sprite = eng::TextureCache::GetSprite("ui/button_fire.png");
        ASSERT_TRUE(sprite);
        // z and w of the pixel rectangle are the sprite's width and height; the icon takes both
        // times 0.65, whatever size it had before.
        const eng::Vector4 px = sprite->PixelRect();
        auto* iconRect = item->_icon->GetComponent<eng::ui::RectTransform>();
        EXPECT_NEAR(iconRect->sizeDelta().x, px.z * 0.65f, 1e-3f);
        EXPECT_NEAR(iconRect->sizeDelta().y, px.w * 0.65f, 1e-3f);
        EXPECT_EQ(item->_icon->sprite, "ui/button_fire.png");
        EXPECT_FLOAT_EQ(item->_back->sizeDelta().x, wide ? 100 : 50);
        EXPECT_FLOAT_EQ(item->_back->sizeDelta().y, 50);
        EXPECT_EQ(item->_nameField->text, "Blaster");
    }
}

// Fixture for the status row. Effects are not run here: the tests raise the applier's start and
// stop events by hand and look at which icons the bar shows.
class StatusRig : public HudRig {
protected:
    StatusRig() {
        tw.engine().AddModule<eng::PoolModule>();
        eng::GameObject* t = tw.Create("StatusIcon");
        // The icon is a template for the bar to copy, so it stays inactive itself.
        t->SetActive(false);
        t->AddComponent<eng::ui::RectTransform>()->SetSizeDelta({44, 44});
        auto* e = t->AddComponent<StatusElement>();
        e->_image = t->AddComponent<eng::ui::Image>();
        eng::GameObject* bar = tw.Create("Bar");
        // Inactive until its prefab and icon table are set, so the bar does not come to life with
        // either of them missing.
        bar->SetActive(false);
        status = bar->AddComponent<StatusBar>();
        status->_statusObjPrefab = e;
        // Two kinds have an icon; JumpBoost is left out, and the configuration error test relies
        // on that.
        status->_statusDatas = {{SyringeType::HealthBoost, "ui/button_jump.png"}, {SyringeType::DamageBoost, "ui/button_fire.png"}};
        bar->SetActive(true);
    }
    StatusBar* status = nullptr;
};

TEST_F(StatusRig, EachRunningEffectHasOneIconOfItsKindUntilItStops) {
    // These processors live on the stack and act as keys: the bar finds an icon again by the
    // processor's address.
    SyringeProcessor health(1, nullptr, SyringeType::HealthBoost);
    SyringeProcessor damage(1, nullptr, SyringeType::DamageBoost);
    CharacterSyringeApplier::OnProcessorStart.Raise(&health);
    CharacterSyringeApplier::OnProcessorStart.Raise(&damage);
    ASSERT_EQ(status->Shown(), 2u);
    EXPECT_EQ(status->ElementOf(&health)->_image->sprite, "ui/button_jump.png");
    EXPECT_EQ(status->ElementOf(&damage)->_image->sprite, "ui/button_fire.png");
    const float x0 = status->ElementOf(&health)->GetComponent<eng::ui::RectTransform>()->anchoredPosition().x;
    const float x1 = status->ElementOf(&damage)->GetComponent<eng::ui::RectTransform>()->anchoredPosition().x;
    // Neighbouring centres are one icon width, 44, plus the gap apart.
    EXPECT_FLOAT_EQ(x1 - x0, 44 + status->_gap) << "side by side, in the order started";
    CharacterSyringeApplier::OnProcessorStop.Raise(&health);
    tw.Step();
    EXPECT_EQ(status->Shown(), 1u);
    EXPECT_EQ(status->ElementOf(&health), nullptr);
    // With the first icon gone the other moves to the front: its centre is half of 44 from the
    // row's left edge at 0.
    EXPECT_FLOAT_EQ(status->ElementOf(&damage)->GetComponent<eng::ui::RectTransform>()->anchoredPosition().x, 22)
        << "the rest close up";
    CharacterSyringeApplier::OnProcessorStop.Raise(&health);  // stopping twice is no fault
    EXPECT_EQ(status->Shown(), 1u);
}

TEST_F(StatusRig, AKindWithoutAnIconIsAConfigurationErrorAndShowsNothing) {
    SyringeProcessor jump(1, nullptr, SyringeType::JumpBoost);
    eng::Log::Capture(true);
    // Lines captured earlier are dropped, so a match below must come from the event raised next.
    eng::Log::ClearCaptured();
    CharacterSyringeApplier::OnProcessorStart.Raise(&jump);
    // The start is refused as a whole: no blank icon is left in the row for the unknown kind.
    EXPECT_EQ(status->Shown(), 0u);
    bool logged = false;
    for (const auto& l : eng::Log::Captured()) logged = logged || l.find("no icon for syringe kind JumpBoost") != std::string::npos;
    EXPECT_TRUE(logged);
    // Capturing is a global switch, so it is turned off again for the tests that follow.
    eng::Log::Capture(false);
}

TEST_F(HudRig, TheUltimateButtonShowsExactlyWhileAnUltimateIsSet) {
    // The current ultimate is static and may be left from another test, so it is cleared before
    // the button is made.
    UltimateControllerAbstract::Ultimate = nullptr;
    eng::GameObject* b = tw.Create("UltimateButton");
    b->AddComponent<UltimateButton>();
    tw.Step();
    EXPECT_FALSE(b->ActiveSelf()) << "no ultimate yet";
    eng::GameObject* owner = tw.Create("Ultimate");
    UltimateControllerAbstract::SetUltimate(owner->AddComponent<eng::ui::RectTransform>());
    // No step is needed in between: the button reacts within the call although its object is
    // inactive, so its subscription has to survive being hidden.
    EXPECT_TRUE(b->ActiveSelf());
    UltimateControllerAbstract::RemoveUltimate();
    EXPECT_FALSE(b->ActiveSelf());
    // Switching the object on from outside does not get round the rule, since the button checks
    // for an ultimate whenever it is enabled.
    b->SetActive(true);  // enabled with none: hides again
    EXPECT_FALSE(b->ActiveSelf());
}

TEST_F(HudRig, TheLatestExitButtonAnswersAndStartsHidden) {
    eng::GameObject* a = tw.Create("ExitA");
    a->AddComponent<ExitButton>();
    eng::GameObject* b = tw.Create("ExitB");
    b->AddComponent<ExitButton>();
    tw.Step();
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    // Both buttons are hidden by now, so the static call must reach an inactive one. It goes to
    // the button made last and leaves the first alone.
    ExitButton::SetEnabled(true);
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_FALSE(a->ActiveSelf());
    ExitButton::SetEnabled(false);
    EXPECT_FALSE(b->ActiveSelf());
}

}  // namespace
