// The selection buttons as the player presses them: locked items report the failure, available
// ones equip, the held weapon's button does nothing, and the panel shows tints, marks and icons.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "game/arsenal/ItemIconHolder.h"
#include "game/progression/SelectBody.h"
#include "game/progression/SelectLegs.h"
#include "game/progression/SelectWeapon.h"
#include "tests/game/progression/ProgressionFixture.h"

namespace {

// Four buttons in one open panel: an available rifle, a locked shotgun, a leg button with a leg
// implant, and a leg button whose template is a body implant.
class SelectionButtonsTest : public progression_test::ProgressionTest {
protected:
    SelectionButtonsTest() {
        MakePlayer();
        MakeUnlocker();
        row = Panel();
        rifleB = Button<SelectWeapon>(Item("Rifle"), true, row);
        shotgunB = Button<SelectWeapon>(Item("Shotgun"), false, row);
        legsB = Button<SelectLegs>(Item<LegsImplant>("JetLegs"), true, row);
        wrongLegsB = Button<SelectLegs>(Item<BodyImplant>("Armor"), true, row);
        // The inventory gets its buttons while the panel is still closed; opening it afterwards
        // enables them with the player, unlocker and inventory all in place.
        MakeInventory({rifleB, shotgunB, legsB, wrongLegsB});
        row->SetActive(true);
        tw.Step();
    }
    // Goes through the UI button's own event, so it also covers the hookup between button and
    // item. Tests that need the return value call Select() directly.
    static void Click(SelectableItemAbstract* b) { b->GetComponent<eng::ui::Button>()->onClick.Invoke(); }
    static bool Marked(SelectableItemAbstract* b) { return b->_selectionImage->Enabled(); }

    eng::GameObject* row = nullptr;
    SelectableItemAbstract *rifleB, *shotgunB, *legsB, *wrongLegsB;
};

TEST_F(SelectionButtonsTest, ALockedItemReportsTheFailureAndEquipsNothing) {
    Click(shotgunB);
    tw.Step();
    // Comparing the whole list also proves that the failure was reported just once.
    EXPECT_EQ(SentValues("ItemSelectFail", "item"), (std::vector<std::string>{"Shotgun"}));
    EXPECT_EQ(Sent("ItemSelected"), 0);
    EXPECT_EQ(HeldWeapon(), "");
    EXPECT_FALSE(Marked(shotgunB));
}

TEST_F(SelectionButtonsTest, AnAvailableWeaponIsEquippedMarkedAndReported) {
    // Switched on by hand so that the press has a mark to clear; otherwise the last check would
    // pass even if the group were ignored.
    shotgunB->_selectionImage->SetEnabled(true);
    Click(rifleB);
    tw.Step();
    EXPECT_EQ(HeldWeapon(), "Rifle");
    EXPECT_EQ(SentValues("ItemSelected", "item"), (std::vector<std::string>{"Rifle"}));
    EXPECT_TRUE(Marked(rifleB));
    EXPECT_FALSE(Marked(shotgunB)) << "the buttons beside it are its group";
}

TEST_F(SelectionButtonsTest, PressingTheHeldWeaponDoesNothing) {
    // Only the static name is set and nothing is really equipped. The slot still being empty
    // afterwards shows that Select() stopped before equipping.
    Inventory::SelectedWeapon = "Rifle";
    EXPECT_FALSE(rifleB->Select());
    tw.Step();
    EXPECT_EQ(HeldWeapon(), "");
    EXPECT_EQ(events->sent.size(), 0u) << "not even an event";
}

// The second button has a template that is not a leg implant. Its Select() still succeeds and is
// reported as "Armor", but the leg slot goes from "JetLegs" to empty.
TEST_F(SelectionButtonsTest, ALegButtonSetsItsImplantAndOneOfAnotherKindRemovesIt) {
    EXPECT_TRUE(legsB->Select());
    tw.Step();
    EXPECT_EQ(ImplantOf(legsSlot->CurrentImplant()), "JetLegs");
    EXPECT_TRUE(wrongLegsB->Select());
    tw.Step();
    EXPECT_EQ(legsSlot->CurrentImplant(), nullptr);
    EXPECT_EQ(SentValues("ItemSelected", "item"), (std::vector<std::string>{"JetLegs", "Armor"}));
}

TEST_F(SelectionButtonsTest, EnablingTintsLockedIconsDarkAndMarksTheSelectedWeapon) {
    // Tint and mark are refreshed when the buttons are enabled, so the selection is changed with
    // the panel closed and read after it reopens.
    row->SetActive(false);
    Inventory::SelectedWeapon = "Rifle";
    row->SetActive(true);
    EXPECT_EQ(shotgunB->_imageIco->color, SelectableItemAbstract::_closedColor);
    EXPECT_EQ(rifleB->_imageIco->color, (eng::Color{1, 1, 1, 1}));
    EXPECT_TRUE(Marked(rifleB));
    // An unlock while the panel is closed shows at the next opening.
    row->SetActive(false);
    Inventory::AddItemUsingS("Shotgun", 1);
    row->SetActive(true);
    EXPECT_EQ(shotgunB->_imageIco->color, (eng::Color{1, 1, 1, 1}));
}

TEST_F(SelectionButtonsTest, ItemsWithoutAnIconOfTheirOwnGetOneMadeFromTheirTemplate) {
    auto made = rifleB->_imageIco->RuntimeSprite();
    ASSERT_TRUE(made);
    // Compares pointers, not pixels: asking again for the same template must return the very
    // sprite the button shows, while another template has its own.
    EXPECT_EQ(made, GetPrefabSprite::GetSpriteFromPrefab(rifleB->_itemPrefab.Get())) << "one icon per template";
    EXPECT_NE(made, shotgunB->_imageIco->RuntimeSprite());
    EXPECT_EQ(GetPrefabSprite::GetSpriteFromPrefab(nullptr), nullptr);

    eng::GameObject* iconed = Item("Iconed");
    // The holder on the template is what marks the item as having its own icon, so no sprite is
    // generated and RuntimeSprite() stays empty.
    iconed->AddComponent<ItemIconHolder>();
    SelectableItemAbstract* b = Button<SelectWeapon>(iconed, true, row);
    tw.Step();
    EXPECT_FALSE(b->_imageIco->RuntimeSprite()) << "an item with its own icon keeps the scene's";
}

TEST(PrefabSprite, AnIconShowsTheTemplatesModelOnItsTile) {
    // This test has no fixture, so it declares the guard itself, ahead of the world for the same
    // order of destruction.
    progression_test::StaticsGuard guard;
    testing_support::TestWorld tw;
    eng::GameObject* t = tw.Create("Gun");
    // The template is inactive, as in the fixture, so the icon has to be drawn from a model that
    // is not live in the world.
    t->SetActive(false);
    eng::GameObject* model = tw.Create("Model", t);
    model->transform().SetLocalScale({0.1f, 0.2f, 0.8f});
    model->AddComponent<eng::MeshRenderer>()->color = {1, 0, 0, 1};
    auto sprite = GetPrefabSprite::GetSpriteFromPrefab(t);
    ASSERT_TRUE(sprite && sprite->texture);
    const int n = GetPrefabSprite::kSize;
    EXPECT_EQ(sprite->texture->width, n);
    const eng::Color centre = sprite->texture->GetPixel(n / 2, n / 2);
    // Bounds instead of an exact colour leave room for shading on the pure red model.
    EXPECT_GT(centre.r, 0.5f);
    EXPECT_LT(centre.g, 0.2f) << "the model's colour in the middle";
    // Pixel (10, 10) lies near the corner, where the model is not expected to reach. If it
    // equalled the centre, the model would fill the tile or be missing.
    const eng::Color corner = sprite->texture->GetPixel(10, 10);
    EXPECT_NE(corner, centre) << "the tile around it";
}

}  // namespace
