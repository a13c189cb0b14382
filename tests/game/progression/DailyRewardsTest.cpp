// The daily-rewards panel across starts on different UTC days: the tickets each start grants, the
// looks of the seven cells, claims and their rewards, claims without a ticket, the saved keys read
// back from the data folder, bad saved values, and the claim animation in unscaled time.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <variant>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/arsenal/SyringeManager.h"
#include "game/progression/DailyReward.h"
#include "game/progression/DailyRewards.h"
#include "game/progression/SelectWeapon.h"
#include "tests/game/progression/ProgressionFixture.h"

namespace {

using namespace std::chrono;
using Ids = std::vector<std::string>;

// Counts from 0001-01-01 as day 0: 1970-01-01 is day 719162, and 2026-12-28 lies 20815 days after
// it, so 719162 + 20815 = 739977.
constexpr int kToday = 739977;  // 2026-12-28 as a day number
// The base for the minute offsets in the tests. It has to stay on the same date as kToday, because
// the saved day keys are checked against kToday plus a number of days.
const sys_time<minutes> kMidnight = sys_days{year{2026} / December / 28};

// Fixture that keeps one panel at a time and replaces it on each simulated start. The saved keys
// and the syringe stock outlive the panel, so what a new panel shows comes from what earlier ones
// saved.
class DailyRewardsTest : public progression_test::ProgressionTest {
protected:
    // Statics are cleared before the new stock is made, so doses from an earlier test cannot leak
    // in. The items come before the inventory because its buttons take them as arguments.
    DailyRewardsTest() {
        SyringeManager::ResetStatics();
        MakePlayer();
        MakeUnlocker();
        eng::GameObject* row = Panel();
        shotgun = Item("Shotgun");
        launcher = Item("Launcher");
        timeGun = Item("TimeGun");
        grenades = Item("GrenadeLauncher");
        syringeGun = Item("SyringeGun");
        MakeInventory({Button<SelectWeapon>(shotgun, false, row), Button<SelectWeapon>(launcher, false, row),
                       Button<SelectWeapon>(timeGun, false, row), Button<SelectWeapon>(grenades, false, row),
                       Button<SelectWeapon>(syringeGun, false, row)});
        // The stock is made once per test and not per start, so dose counts add up across claims
        // and restarts.
        stock = tw.Create("Syringes")->AddComponent<SyringeManager>();
        ItemsUnlocker::OnItemUnlocked.Add(nullptr, [this](const std::string& id) { unlocked.push_back(id); });
    }
    // The time scale is global, and the paused test leaves it at 0; without this line later tests
    // would run with scaled time stopped.
    ~DailyRewardsTest() override {
        eng::Time::SetTimeScale(1);
        SyringeManager::ResetStatics();
    }

    // A start of the game `at` minutes after the test day's midnight: the old panel goes, a new
    // one is made and started.
    DailyRewards* StartAt(int at) {
        // One frame runs between destroying the old panel and making the next, so the two never
        // take part in the same start.
        if (panel) {
            eng::Destroy(&panel->gameObject());
            tw.Step();
        }
        // The clock is moved before the new panel exists, since its start compares today's day
        // number with the saved ones.
        tw.SetUtcNow(time_point_cast<system_clock::duration>(kMidnight + minutes(at)));
        eng::GameObject* o = tw.Create("DailyRewards");
        // The object stays inactive until its cells and items are wired; only then is it activated
        // and stepped, so the panel starts with every field filled.
        o->SetActive(false);
        panel = o->AddComponent<DailyRewards>();
        for (int i = 0; i < DailyRewards::kDays; ++i) panel->_rewards.emplace_back(Cell(o));
        panel->_day2Item = shotgun;
        panel->_day4Item = grenades;
        panel->_day6Item = timeGun;
        panel->_day7Items = {launcher, syringeGun};
        o->SetActive(true);
        tw.Step();
        return panel;
    }
    // Starts at 09:00 UTC, well away from midnight. Day 2, for example, is 2 * 1440 + 540 = 3420
    // minutes after the base.
    DailyRewards* StartOnDay(int day) { return StartAt(day * 24 * 60 + 9 * 60); }

    // Builds a cell with every part the claim touches. The lights and the fill begin inactive, so
    // the animation test can tell that the claim itself switched them on.
    DailyReward* Cell(eng::GameObject* parent) {
        eng::GameObject* o = tw.Create("Day", parent);
        DailyReward* c = o->AddComponent<DailyReward>();
        c->_claimButton = tw.Create("Claim", o);
        c->_lock = tw.Create("Lock", o);
        c->_check = tw.Create("Check", o);
        c->_lootCanvasGroup = tw.Create("Loot", o)->AddComponent<eng::ui::CanvasGroup>();
        // Going through the addresses of the two references wires both lights with the same code.
        for (eng::Ref<eng::Transform>* light : {&c->_lightWindow, &c->_lightHeader}) {
            eng::GameObject* l = tw.Create("Light", o);
            l->SetActive(false);
            *light = &l->transform();
        }
        eng::GameObject* fill = tw.Create("Fill", o);
        fill->SetActive(false);
        c->_windowFill = fill->AddComponent<eng::ui::Image>();
        return c;
    }

    // The seven looks as letters: C claimable, L locked, X claimed ('?' for a mix).
    std::string Looks() const {
        // Needs a live panel with all its cells, because each reference is used without a null
        // check.
        std::string s;
        for (const eng::Ref<DailyReward>& r : panel->_rewards) {
            const DailyReward* c = r.Get();
            const bool button = c->_claimButton->ActiveSelf(), lock = c->_lock->ActiveSelf(), check = c->_check->ActiveSelf();
            // Comparing floats exactly works here because 0.5 and 1.0 have exact binary forms and
            // the looks set them directly.
            const float alpha = c->_lootCanvasGroup->alpha;
            // All four parts must agree before a letter is given. A cell in the middle of its
            // claim has lost its button but has no check yet, so it falls through to '?'.
            if (button && !lock && !check && alpha == 0.5f) s += 'C';
            else if (!button && lock && !check && alpha == 0.5f) s += 'L';
            else if (!button && !lock && check && alpha == 1.0f) s += 'X';
            else s += '?';
        }
        return s;
    }
    // Claims and lets the animation play out.
    void ClaimAndWait(int index) {
        // A step is 1/60 s, so 60 of them last one second, longer than the 0.8 s after which the
        // animation has ended and the looks are refreshed.
        panel->ClaimReward(index);
        tw.Step(60);
    }
    // The fallback of -999 tells a key that was never written from one saved as 0, which is a
    // normal value for both tickets and claimed bits.
    static int Saved(const char* key) { return eng::Prefs::GetInt(key, -999); }
    int Doses(SyringeType t) const { return stock->GetSyringeCount(t); }

    // Null until the first start. A test that destroys the panel itself must null this again, or
    // StartAt would destroy it a second time.
    DailyRewards* panel = nullptr;
    SyringeManager* stock = nullptr;
    eng::GameObject *shotgun, *launcher, *timeGun, *grenades, *syringeGun;
    // Item ids in the order the unlock event was raised, duplicates included; tests clear it to
    // look at one claim alone.
    Ids unlocked;
};

// The day changes exactly at 24:00 UTC: 23:59 still gives the same number, so the time of day is
// cut off and not rounded. The 1970 case pins the origin of the count.
TEST(DailyRewardsDay, TheDayNumberCountsWholeUtcDaysFromYearOne) {
    testing_support::TestWorld tw;
    const struct {
        sys_time<minutes> at;
        int day;
    } cases[] = {
        {kMidnight, kToday},
        {kMidnight + hours(23) + minutes(59), kToday},
        {kMidnight + hours(24), kToday + 1},
        {sys_days{year{1970} / January / 1}, 719162},
    };
    for (const auto& c : cases) {
        tw.SetUtcNow(time_point_cast<system_clock::duration>(c.at));
        EXPECT_EQ(DailyRewards::TodayNumber(), c.day);
    }
}

// A ticket depends on calendar days and not on elapsed hours: minutes 1439 and 1441 are two
// minutes apart yet give two tickets. Skipped days are not made up for, so a start three days
// later adds one ticket, not three. Six days after the first start still grants, seven does not.
TEST_F(DailyRewardsTest, EachStartGrantsAtMostOneTicketAndOnlyWithinTheWeek) {
    const struct {
        const char* what;
        std::vector<int> startsAtMinute;
        int tickets;
        const char* looks;
        int lastDay;  // "ldReward" after the last start, from the first day
    } cases[] = {
        {"first start ever", {600}, 1, "CLLLLLL", 0},
        {"twice the same day", {1, 23 * 60 + 58}, 1, "CLLLLLL", 0},
        {"just past midnight", {23 * 60 + 59, 24 * 60 + 1}, 2, "CCLLLLL", 1},
        {"the next day", {600, 1440 + 600}, 2, "CCLLLLL", 1},
        {"three days later", {600, 3 * 1440 + 600}, 2, "CCLLLLL", 3},
        {"six days later", {600, 6 * 1440 + 600}, 2, "CCLLLLL", 6},
        {"seven days later", {600, 7 * 1440 + 600}, 1, "CLLLLLL", 7},
        {"four starts on three days", {600, 1440 + 600, 1440 + 700, 2 * 1440 + 10}, 3, "CCCLLLL", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Wiping the saved keys makes the first start of each case a first start ever, so the
        // cases do not depend on their order.
        eng::Prefs::DeleteAll();
        for (int at : c.startsAtMinute) StartAt(at);
        EXPECT_EQ(panel->claimedTickets, c.tickets);
        EXPECT_EQ(Saved("dtcs"), c.tickets);
        EXPECT_EQ(Looks(), c.looks);
        // The first day is written once and then kept, even by the start seven days later; the
        // length of the week is measured from it.
        EXPECT_EQ(Saved("fdReward"), kToday);
        // The last day moves on even when no ticket is granted: the start on day 7 saves kToday +
        // 7 while the tickets stay at 1.
        EXPECT_EQ(Saved("ldReward"), kToday + c.lastDay);
        EXPECT_EQ(Saved("dclmd"), -999) << "nothing claimed, nothing saved";
    }
}

TEST_F(DailyRewardsTest, DaysZeroAndOneUnlockTheirItemTwiceAndAddTenGrowDoses) {
    // The two starts give two tickets, one for each claim below. Both days grant the same item, so
    // the second claim must raise the unlock again and add to the count instead of being dropped
    // as a duplicate.
    StartOnDay(0);
    StartOnDay(1);
    ASSERT_EQ(Looks(), "CCLLLLL");
    ClaimAndWait(0);
    EXPECT_EQ(Looks(), "XCLLLLL");
    EXPECT_EQ(HeldWeapon(), "Shotgun") << "an unlocked item is equipped at once";
    ClaimAndWait(1);
    EXPECT_EQ(Looks(), "XXLLLLL");
    EXPECT_EQ(unlocked, (Ids{"Shotgun", "Shotgun"}));
    EXPECT_EQ(CountLog("Unlock Shotgun"), 2);
    EXPECT_EQ(Inventory::GetItemCountS("Shotgun"), 2);
    EXPECT_EQ(Doses(SyringeType::Increasing), 10);
    EXPECT_EQ(Saved("Increasing"), 10);
    EXPECT_EQ(Doses(SyringeType::DamageBoost), 0);
    // Each claimed day sets the bit of its index: day 0 gives 0b01, day 1 gives 0b10, together
    // 0b11.
    EXPECT_EQ(Saved("dclmd"), 0b11);
    EXPECT_EQ(Saved("dtcs"), 0);
    EXPECT_EQ(Sent("DayRew0"), 1);
    EXPECT_EQ(Sent("DayRew1"), 1);
    // All three lines appear for each claim, which shows that both passed the ticket check and ran
    // to the end of the animation.
    for (const char* line : {"Claim start", "Claim await start", "Claim await end"}) EXPECT_EQ(CountLog(line), 2) << line;
}

TEST_F(DailyRewardsTest, EveryDayGrantsItsOwnReward) {
    // Seven starts on seven days: a ticket for every cell.
    for (int day = 0; day < 7; ++day) StartOnDay(day);
    // Each claim below needs its own ticket, so a start that failed to grant one is caught here
    // and not as a missing reward later.
    ASSERT_EQ(Looks(), "CCCCCCC");
    // The doses are running totals. Index 2 adds 15 health and 15 damage; index 4 adds 25 damage
    // and 25 grow, so damage goes from 15 to 40 and grow from 10 to 35.
    const struct {
        int index;
        Ids unlocks;
        int health, damage, grow;  // doses after the claim
    } cases[] = {
        {0, {"Shotgun"}, 0, 0, 0},     {1, {"Shotgun"}, 0, 0, 10},  {2, {}, 15, 15, 10},
        {3, {"GrenadeLauncher"}, 15, 15, 10}, {4, {}, 15, 40, 35}, {5, {"TimeGun"}, 15, 40, 35},
        {6, {"Launcher", "SyringeGun"}, 15, 40, 35},
    };
    for (const auto& c : cases) {
        // Unlocks are compared per claim, unlike the doses, so the list starts empty for each row.
        unlocked.clear();
        ClaimAndWait(c.index);
        EXPECT_EQ(unlocked, c.unlocks) << "day " << c.index;
        EXPECT_EQ(Doses(SyringeType::HealthBoost), c.health) << "day " << c.index;
        EXPECT_EQ(Doses(SyringeType::DamageBoost), c.damage) << "day " << c.index;
        EXPECT_EQ(Doses(SyringeType::Increasing), c.grow) << "day " << c.index;
    }
    EXPECT_EQ(Looks(), "XXXXXXX");
    // Seven claimed days fill bits 0 to 6, which is 0x7F.
    EXPECT_EQ(Saved("dclmd"), 0x7F);
    EXPECT_EQ(HeldWeapon(), "SyringeGun") << "the last unlock of day 6 is in hand";
}

TEST_F(DailyRewardsTest, AClaimWithoutATicketSendsItsEventAndChangesNothingElse) {
    StartOnDay(0);
    ClaimAndWait(0);
    // Taken after the only ticket has been spent, so the second claim has to leave exactly these
    // values behind.
    const int claimed = Saved("dclmd"), tickets = Saved("dtcs");
    const std::string items = eng::Prefs::GetString("uit");
    unlocked.clear();
    ClaimAndWait(1);
    EXPECT_EQ(Sent("DayRew1"), 1);
    // The first log line and the event come before the ticket check, the second line after it. Two
    // starts against one await start therefore mean that the second claim stopped at the check.
    EXPECT_EQ(CountLog("Claim start"), 2);
    EXPECT_EQ(CountLog("Claim await start"), 1);
    EXPECT_TRUE(unlocked.empty());
    EXPECT_EQ(Doses(SyringeType::Increasing), 0);
    EXPECT_EQ(Saved("dclmd"), claimed);
    EXPECT_EQ(Saved("dtcs"), tickets);
    EXPECT_EQ(eng::Prefs::GetString("uit"), items);
    EXPECT_EQ(Looks(), "XLLLLLL");
}

TEST_F(DailyRewardsTest, OnlyTheDaysATicketCoversCanBeClaimed) {
    StartOnDay(0);
    // Day 1 is skipped, but day 2 is a new day within the week, so this start brings the tickets
    // to two.
    StartOnDay(2);
    ClaimAndWait(0);
    // One ticket left: it covers day 1 only; a claimed day or a later one pays nothing.
    for (int index : {0, 3, 6, -1, 7}) {
        unlocked.clear();
        ClaimAndWait(index);
        EXPECT_TRUE(unlocked.empty()) << index;
        EXPECT_EQ(panel->claimedTickets, 1) << index;
        // The event goes out before the index is checked, so even -1 and 7 send one. Index 0
        // counts two because it was also claimed above.
        EXPECT_EQ(Sent("DayRew" + std::to_string(index)), index == 0 ? 2 : 1);
    }
    // Only the first, paid claim has left a bit; the five refused ones added none.
    EXPECT_EQ(Saved("dclmd"), 0b1);
    EXPECT_EQ(Looks(), "XCLLLLL");
}

TEST_F(DailyRewardsTest, TheSavedKeysAreReadBackFromTheDataFolderAfterARestart) {
    StartOnDay(0);
    StartOnDay(1);
    ClaimAndWait(1);  // the second claimable day first: tickets cover days 0 and 1
    // The path is taken while the store is open, because the same file is opened again further
    // down.
    const std::string path = eng::Prefs::FilePath();
    eng::Prefs::Close();
    std::ifstream in(path);
    // The last argument turns off parse exceptions: a broken file gives a discarded value, which
    // the next check reports together with the path.
    const eng::Json saved = eng::Json::parse(in, nullptr, false);
    ASSERT_TRUE(saved.is_object()) << path;
    // Each key holds an object whose member name tells the value's type, so the number sits under
    // "int".
    EXPECT_EQ(saved["fdReward"]["int"], kToday);
    EXPECT_EQ(saved["ldReward"]["int"], kToday + 1);
    EXPECT_EQ(saved["dtcs"]["int"], 1);
    EXPECT_EQ(saved["dclmd"]["int"], 0b10);
    EXPECT_EQ(saved["Increasing"]["int"], 10);

    eng::Prefs::Open(path);
    // The same day as before the restart, so no ticket is added and the one left over must come
    // from the file.
    StartOnDay(1);
    EXPECT_EQ(panel->claimedTickets, 1);
    EXPECT_EQ(panel->ClaimedBits(), 0b10);
    EXPECT_EQ(Looks(), "CXLLLLL");
    StartOnDay(2);
    // The second ticket skips the claimed day 1: tickets cover the first unclaimed cells, here
    // days 0 and 2.
    EXPECT_EQ(Looks(), "CXCLLLL");
}

TEST_F(DailyRewardsTest, BadSavedValuesAreReadClampedAndNeverBreakAClaim) {
    // The variant lets a case store text under a key that the panel reads as a number.
    struct Value {
        const char* key;
        std::variant<int, std::string> value;
    };
    // Text reads as 0 tickets, and yesterday's dates then earn one. INT_MAX ends at 7 even though
    // that start is due a ticket as well, so the sum must not overflow. Bits 0 and 6 show as
    // claimed while bit 20 is ignored. With the days at the int limits no ticket is added and the
    // saved two remain.
    const struct {
        const char* what;
        std::vector<Value> saved;
        const char* looks;
    } cases[] = {
        {"tickets saved as text", {{"fdReward", kToday - 1}, {"ldReward", kToday - 1}, {"dtcs", std::string("many")}}, "CLLLLLL"},
        {"negative tickets", {{"fdReward", kToday}, {"ldReward", kToday}, {"dtcs", -5}}, "LLLLLLL"},
        {"far too many tickets", {{"fdReward", kToday - 1}, {"ldReward", kToday - 1}, {"dtcs", INT_MAX}}, "CCCCCCC"},
        {"every bit claimed", {{"fdReward", kToday}, {"ldReward", kToday}, {"dtcs", 1}, {"dclmd", -1}}, "XXXXXXX"},
        {"bits past day 6", {{"fdReward", kToday}, {"ldReward", kToday}, {"dtcs", 1}, {"dclmd", (1 << 20) | 0b1000001}}, "XCLLLLX"},
        {"days at the int limits", {{"fdReward", INT_MIN}, {"ldReward", INT_MAX}, {"dtcs", 2}}, "CCLLLLL"},
        {"first day saved as text", {{"fdReward", std::string("soon")}}, "CLLLLLL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Prefs::DeleteAll();
        for (const Value& v : c.saved) {
            if (const int* i = std::get_if<int>(&v.value)) eng::Prefs::SetInt(v.key, *i);
            else eng::Prefs::SetString(v.key, std::get<std::string>(v.value));
        }
        StartOnDay(0);
        EXPECT_EQ(Looks(), c.looks);
        EXPECT_GE(panel->claimedTickets, 0);
        EXPECT_LE(panel->claimedTickets, DailyRewards::kDays);
        const int before = panel->claimedTickets;
        const size_t first = Looks().find('C');
        // The cases with no claimable cell, such as negative tickets or every bit claimed, end
        // here because there is nothing to claim.
        if (first == std::string::npos) continue;
        ClaimAndWait(static_cast<int>(first));
        EXPECT_EQ(panel->claimedTickets, before - 1);
        EXPECT_EQ(Saved("dtcs"), before - 1);
        EXPECT_EQ(Looks()[first], 'X');
        // In the case with bit 20 set, claiming day 1 must save 0b1000011, with the stray bit
        // gone.
        EXPECT_EQ(Saved("dclmd") & ~0x7F, 0) << "only day bits are saved";
    }
}

TEST_F(DailyRewardsTest, TheClaimAnimationPlaysInUnscaledTimeWhilePaused) {
    StartOnDay(0);
    DailyReward* cell = panel->_rewards[0].Get();
    // At scale 0 scaled time stands still, so the tweens can only advance on unscaled time.
    eng::Time::SetTimeScale(0);
    panel->ClaimReward(0);
    EXPECT_FALSE(cell->_claimButton->ActiveSelf()) << "the button goes at once";
    // No frame has run since the claim, so these checks see the start values that ClaimReward sets
    // before it first waits.
    EXPECT_FLOAT_EQ(cell->_lootCanvasGroup->transform().LocalScale().x, DailyReward::kLootStartScale);
    EXPECT_TRUE(cell->_lightWindow->gameObject().ActiveSelf());
    EXPECT_TRUE(cell->_lightHeader->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(cell->_lightHeader->LocalScale().x, DailyReward::kLightStartScale);
    EXPECT_TRUE(cell->_windowFill->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(cell->_windowFill->color.a, DailyReward::kFillStartAlpha);
    // 24 frames at 1/60 s make 0.4 s.
    tw.Step(24);  // 0.4 s: the fill is gone, the lights and the loot are still on their way
    EXPECT_FLOAT_EQ(cell->_windowFill->color.a, 0.0f);
    const float light = cell->_lightWindow->LocalScale().x;
    EXPECT_GT(light, DailyReward::kLightStartScale);
    EXPECT_LT(light, 1.0f);
    tw.Step(12);  // 0.6 s: the lights are done
    EXPECT_FLOAT_EQ(cell->_lightWindow->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(cell->_lightHeader->LocalScale().x, 1.0f);
    const float loot = cell->_lootCanvasGroup->transform().LocalScale().x;
    // The loot shrinks from a larger scale down to 1, while the lights grow up to 1, so the bounds
    // are the other way round here.
    EXPECT_GT(loot, 1.0f);
    EXPECT_LT(loot, DailyReward::kLootStartScale);
    EXPECT_EQ(CountLog("Claim await end"), 0);
    EXPECT_EQ(Looks()[0], '?') << "the looks are refreshed once the animation is over";
    // 24 + 12 + 12 = 48 frames, or 0.8 s, when the loot arrives as the last part and the claim can
    // finish.
    tw.Step(12);  // 0.8 s
    EXPECT_FLOAT_EQ(cell->_lootCanvasGroup->transform().LocalScale().x, 1.0f);
    EXPECT_EQ(CountLog("Claim await end"), 1);
    EXPECT_EQ(Looks(), "XLLLLLL");
}

TEST_F(DailyRewardsTest, DestroyingTheCellMidClaimEndsTheClaimWithItsRewardKept) {
    StartOnDay(0);
    StartOnDay(1);
    panel->ClaimReward(0);
    // Five frames are about 0.08 s, so the cell is destroyed in the middle of its animation.
    tw.Step(5);
    eng::Destroy(&panel->_rewards[0]->gameObject());
    tw.Step(60);
    EXPECT_EQ(CountLog("Claim await start"), 1);
    EXPECT_EQ(CountLog("Claim await end"), 0) << "the claim ended with its cell";
    // The bit and the spent ticket are saved before the animation begins, so losing the cell costs
    // the player nothing. Looks() cannot be used from here on, as it would read the destroyed
    // cell.
    EXPECT_EQ(Saved("dclmd"), 0b1);
    EXPECT_EQ(Saved("dtcs"), 1);
    // The panel still works without the cell.
    ClaimAndWait(1);
    EXPECT_EQ(Saved("dclmd"), 0b11);
    EXPECT_EQ(CountLog("Claim await end"), 1);
    // And a whole panel destroyed mid-claim takes its claim along quietly.
    StartOnDay(2);
    panel->ClaimReward(2);
    eng::Destroy(&panel->gameObject());
    // The raw pointer would dangle after the destroy, and StartAt tests it for null.
    panel = nullptr;
    tw.Step(60);
    EXPECT_EQ(CountLog("Claim await end"), 1);
    // Both tickets were spent, and the start on day 2 brought the one used here; its bit is saved
    // although the animation never ended.
    EXPECT_EQ(Saved("dclmd"), 0b111);
}

}  // namespace
