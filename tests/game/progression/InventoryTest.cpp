// The item table: what it counts at scene start, the unlock that equips at once, and the creation
// order it relies on.
#include <gtest/gtest.h>

#include <climits>

#include "game/progression/SelectBody.h"
#include "game/progression/SelectLegs.h"
#include "game/progression/SelectWeapon.h"
#include "tests/game/progression/ProgressionFixture.h"

namespace {

// Checks how the item table is built from selection buttons and saved unlocks, and how grants and
// unlocks change it during play. The fixture only makes the items and their button row; each test
// creates the inventory itself, because the order matters. The saved text must be set before the
// unlocker is made, and the unlocker must exist before the inventory, or saved unlocks are not
// counted.
class InventoryTest : public progression_test::ProgressionTest {
protected:
    InventoryTest() {
        rifle = Item("Rifle");
        shotgun = Item("Shotgun");
        jets = Item<LegsImplant>("JetLegs");
        armor = Item<BodyImplant>("Armor");
        row = Panel();
    }
    Inventory* Build() {
        // Only Rifle is on by default, so a count above 0 for another item must come from a saved
        // unlock or a grant.
        return MakeInventory({Button<SelectWeapon>(rifle, true, row), Button<SelectWeapon>(shotgun, false, row),
                              Button<SelectLegs>(jets, false, row), Button<SelectBody>(armor, false, row)});
    }
    eng::GameObject *rifle, *shotgun, *jets, *armor, *row;
};

TEST_F(InventoryTest, CountsStartFromTheButtonsDefaultsPlusTheSavedUnlocks) {
    eng::Prefs::SetString("uit", "Shotgun;Unknown;JetLegs;");
    MakeUnlocker();
    Inventory* inv = Build();
    const struct {
        const char* id;
        int count;
    } cases[] = {{"Rifle", 1}, {"Shotgun", 1}, {"JetLegs", 1}, {"Armor", 0}, {"Unknown", 0}};
    for (const auto& c : cases) EXPECT_EQ(Inventory::GetItemCountS(c.id), c.count) << c.id;
    // A count of 0 reads the same for Armor, which has an entry, and for Unknown, which has none.
    // Only the table's size tells them apart.
    EXPECT_EQ(inv->AvailableItems.size(), 4u) << "an id no button knows adds nothing";
    EXPECT_TRUE(Inventory::IsItemAvailableS("Shotgun"));
    EXPECT_FALSE(Inventory::IsItemAvailableS("Armor"));
    EXPECT_EQ(Inventory::GetItemS("Shotgun"), shotgun);
    EXPECT_EQ(Inventory::GetItemS("Unknown"), nullptr);
}

TEST_F(InventoryTest, CreatedBeforeTheUnlockListItWarnsAndCountsOnlyDefaults) {
    eng::Prefs::SetString("uit", "Shotgun;");
    // No unlocker has been made at this point, so the saved Shotgun is left out and its count
    // stays 0.
    Build();
    EXPECT_EQ(Inventory::GetItemCountS("Shotgun"), 0);
    EXPECT_EQ(Inventory::GetItemCountS("Rifle"), 1);
    EXPECT_GE(eng::Log::Warnings(), 1);
}

TEST_F(InventoryTest, AddingRaisesTheNotificationBeforeTheCountChanges) {
    MakeUnlocker();
    Build();
    // No count is ever -1, so this value shows whether the listener ran at all.
    int countSeen = -1;
    Inventory::OnItemUnlocked.Add(nullptr, [&](const std::string& id) { countSeen = Inventory::GetItemCountS(id); });
    // The call returns the new count, 3, while the listener still saw 0 during the call.
    EXPECT_EQ(Inventory::AddItemUsingS("Shotgun", 3), 3);
    EXPECT_EQ(countSeen, 0);
    countSeen = -1;
    EXPECT_EQ(Inventory::AddItemUsingS("Nope", 1), -1);
    EXPECT_EQ(countSeen, -1) << "an unknown id raises nothing";
    // The count is already 3, so a plain sum would overflow int; the result stops at INT_MAX.
    EXPECT_EQ(Inventory::AddItemUsingS("Shotgun", INT_MAX), INT_MAX) << "a huge grant saturates";
}

TEST_F(InventoryTest, AnUnlockDuringPlayCountsTheItemAndEquipsItInItsSlot) {
    MakePlayer();
    MakeUnlocker();
    Build();
    tw.Step();
    ItemsUnlocker::UnlockItemByIdS("Shotgun");
    ItemsUnlocker::UnlockItemByIdS("JetLegs");
    ItemsUnlocker::UnlockItemByIdS("Armor");
    // This id joins the saved list, but no button carries it, so there is nothing to count or
    // equip.
    ItemsUnlocker::UnlockItemByIdS("Unknown");
    tw.Step();
    EXPECT_EQ(Inventory::GetItemCountS("Shotgun"), 1);
    EXPECT_EQ(HeldWeapon(), "Shotgun");
    EXPECT_EQ(ImplantOf(legsSlot->CurrentImplant()), "JetLegs");
    EXPECT_EQ(ImplantOf(bodySlot->CurrentImplant()), "Armor");
    // Equipping legs also stores the choice in the preferences, apart from the unlock list.
    EXPECT_EQ(eng::Prefs::GetString("equipedLegs"), "JetLegs");
    EXPECT_EQ(eng::Prefs::GetString("uit"), "Shotgun;JetLegs;Armor;Unknown;") << "unknown ids stay in the list";
}

TEST_F(InventoryTest, ItemsWithoutTemplatesOrListedTwiceAreSkipped) {
    MakeUnlocker();
    // Of these four entries only the first makes a row: the second repeats its id, the third has
    // no template and the fourth is no button at all.
    Inventory* inv = MakeInventory({Button<SelectWeapon>(rifle, false, row), Button<SelectWeapon>(rifle, true, row),
                                    Button<SelectWeapon>(nullptr, true, row), nullptr});
    EXPECT_EQ(inv->AvailableItems.size(), 1u);
    // The repeated button is on by default, so a count of 1 here would mean that it had replaced
    // or added to the first.
    EXPECT_EQ(Inventory::GetItemCountS("Rifle"), 0) << "the first button of an id counts";
}

TEST_F(InventoryTest, AnEmptyListTakesEverySelectionButtonOfTheScene) {
    MakeUnlocker();
    // The buttons must exist before the inventory is made, since the scene is searched during its
    // creation; no frame runs before the checks.
    Button<SelectWeapon>(rifle, true, row);
    Button<SelectLegs>(jets, false, row);
    Inventory* inv = MakeInventory({});
    EXPECT_EQ(inv->AvailableItems.size(), 2u);
    EXPECT_EQ(Inventory::GetItemCountS("Rifle"), 1);
}

TEST_F(InventoryTest, ASecondInventoryRemovesItself) {
    MakeUnlocker();
    Inventory* first = Build();
    Inventory* second = MakeInventory({});
    // The weak reference is taken before the frame that removes the object, as the plain pointer
    // can't be used after it.
    eng::Ref<eng::GameObject> secondObject(&second->gameObject());
    tw.Step();
    EXPECT_EQ(Inventory::Instance.Get(), first);
    EXPECT_FALSE(secondObject.Get());
}

}  // namespace
