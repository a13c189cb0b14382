// The permanent unlock list: how "uit" reads and grows, the replay when the scene is created, and
// the ids it refuses.
#include <gtest/gtest.h>

#include "tests/game/progression/ProgressionFixture.h"

namespace {

using progression_test::ProgressionTest;
using Ids = std::vector<std::string>;

// Checks the permanent unlock list and its saved form, the "uit" preference, where each id is
// followed by a semicolon. Parsing drops empty entries and repeats and keeps first appearances in
// order, so "A;B;A;" gives A and B. Creating an unlocker loads that text and raises OnItemUnlocked
// for each id, and later unlocks extend both list and text. A listener must therefore be added
// before the unlocker to hear the replay.
TEST(ItemsUnlockerParse, SavedTextReadsAsItsIdsOncePerItem) {
    const struct {
        const char* text;
        Ids ids;
    } cases[] = {
        {"A;;B;", {"A", "B"}}, {"", {}}, {";;", {}}, {"A", {"A"}}, {"A;B;A;", {"A", "B"}}, {"Tool Gun;", {"Tool Gun"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemsUnlocker::ParseSaved(c.text), c.ids) << "saved \"" << c.text << "\"";
}

class ItemsUnlockerTest : public ProgressionTest {};

TEST_F(ItemsUnlockerTest, FreshDataStartsEmptyAndEachNewUnlockIsSavedOnce) {
    MakeUnlocker();
    EXPECT_TRUE(ItemsUnlocker::HasList());
    EXPECT_TRUE(ItemsUnlocker::UnlockedItems.empty());
    Ids raised;
    ItemsUnlocker::OnItemUnlocked.Add(nullptr, [&](const std::string& id) { raised.push_back(id); });

    ItemsUnlocker::UnlockItemByIdS("Shotgun");
    EXPECT_EQ(eng::Prefs::GetString("uit"), "Shotgun;");
    ItemsUnlocker::UnlockItemByIdS("TimeGun");
    ItemsUnlocker::UnlockItemByIdS("Shotgun");  // again: equipped again, saved once
    EXPECT_EQ(eng::Prefs::GetString("uit"), "Shotgun;TimeGun;");
    EXPECT_EQ(ItemsUnlocker::UnlockedItems, (Ids{"Shotgun", "TimeGun"}));
    // The event follows each call, not each new id: three calls raise it three times while the
    // list holds two ids.
    EXPECT_EQ(raised, (Ids{"Shotgun", "TimeGun", "Shotgun"}));
    EXPECT_EQ(CountLog("Unlock Shotgun"), 2);
    EXPECT_TRUE(ItemsUnlocker::CheckItemUnlockedS("TimeGun"));
    EXPECT_FALSE(ItemsUnlocker::CheckItemUnlockedS("Launcher"));
}

TEST_F(ItemsUnlockerTest, TheSavedListIsReadAndReplayedInOrderWhenCreated) {
    eng::Prefs::SetString("uit", "B;;A;B;");
    Ids raised;
    // Added before the unlocker is made, because the replay runs during creation and a later
    // listener would miss it.
    ItemsUnlocker::OnItemUnlocked.Add(nullptr, [&](const std::string& id) { raised.push_back(id); });
    ItemsUnlocker* u = MakeUnlocker();
    EXPECT_EQ(ItemsUnlocker::UnlockedItems, (Ids{"B", "A"}));
    EXPECT_EQ(raised, (Ids{"B", "A"}));
    EXPECT_EQ(u->unlokedString, "B;;A;B;") << "the saved text is kept as it was";
    ItemsUnlocker::UnlockItemByIdS("C");
    // The new id is appended to the text as it stood. Rebuilding the text from the list would give
    // "B;A;C;".
    EXPECT_EQ(eng::Prefs::GetString("uit"), "B;;A;B;C;");
}

TEST_F(ItemsUnlockerTest, IdsThatWouldCorruptTheSavedTextAreRefused) {
    MakeUnlocker();
    // An empty id would save a bare separator, and "A;B" would read back as two items.
    for (const char* bad : {"", "A;B", ";"}) ItemsUnlocker::UnlockItemByIdS(bad);
    // Checks for the key itself, since a refused id must not even leave an empty text behind.
    EXPECT_FALSE(eng::Prefs::HasKey("uit"));
    EXPECT_TRUE(ItemsUnlocker::UnlockedItems.empty());
}

TEST_F(ItemsUnlockerTest, ASecondUnlockerRemovesItselfAndTheFirstStays) {
    ItemsUnlocker* first = MakeUnlocker();
    ItemsUnlocker* second = MakeUnlocker();
    eng::Ref<eng::GameObject> secondObject(&second->gameObject());
    tw.Step();
    EXPECT_EQ(ItemsUnlocker::Instance.Get(), first);
    EXPECT_FALSE(secondObject.Get());
}

TEST_F(ItemsUnlockerTest, AnUnlockWithoutAnUnlockerInTheSceneIsStillSaved) {
    eng::Prefs::SetString("uit", "A;");
    ItemsUnlocker::UnlockItemByIdS("B");
    // A is known only from the saved text. If that were not read without an unlocker, A would be
    // appended again, giving "A;B;A;".
    ItemsUnlocker::UnlockItemByIdS("A");
    EXPECT_EQ(eng::Prefs::GetString("uit"), "A;B;");
}

}  // namespace
