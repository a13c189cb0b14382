/*
 * Hands out one reward per day cell against a stock of tickets. OnStart loads the saved state and
 * may add a ticket; Claim asks CanClaim, grants, spends a ticket, saves and plays the cell's
 * animation; CheckClaimed redraws the cells from claimedTickets and _claimedBits. CanClaim and
 * CheckClaimed apply the same rule, that tickets open the earliest unclaimed days, and must be
 * changed together.
 */
#include "game/progression/DailyRewards.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/arsenal/AbstractItem.h"
#include "game/core/TimersExensions.h"
#include "game/progression/DailyReward.h"
#include "game/progression/ItemsUnlocker.h"

void DailyRewards::Describe(eng::Schema<DailyRewards>& s) {
    s.Field("_rewards", &DailyRewards::_rewards, "the seven day cells, day index 0 to 6")
        .Field("_day2Item", &DailyRewards::_day2Item, "item unlocked by days 0 and 1")
        .Field("_day4Item", &DailyRewards::_day4Item, "item unlocked by day 3")
        .Field("_day6Item", &DailyRewards::_day6Item, "item unlocked by day 5")
        .Field("_day7Items", &DailyRewards::_day7Items, "items unlocked by day 6, in order")
        .Field("_openAwardPlayer", &DailyRewards::_openAwardPlayer, "feedback of a claim (optional)")
        .Op("ClaimReward", &DailyRewards::ClaimReward)
        .Op("CheckClaimed", &DailyRewards::CheckClaimed);
}

// Counts from 1 January of year 1, which is day 0; 1 January of year 2 is day 365. The clock is
// UTC, so TodayNumber changes at UTC midnight.
std::chrono::seconds DailyRewards::SinceDayOne() {
    using namespace std::chrono;
    const sys_days dayOne{year{1} / January / 1};
    return floor<seconds>(eng::Time::UtcNow()) - time_point_cast<seconds>(dayOne);
}

int DailyRewards::TodayNumber() {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::days>(SinceDayOne()).count());
}

void DailyRewards::OnStart() {
    using eng::Prefs;
    // Read on the first start too: a save that lost only "fdReward" keeps its claimed days.
    _claimedBits = Prefs::GetInt(kClaimedKey, 0) & ((1 << kDays) - 1);
    // The first start gives one ticket and counts as today's visit, so the next ticket needs a
    // later day.
    if (!Prefs::HasKey(kFirstDayKey)) {
        claimedTickets = 1;
        TimersExensions::WriteToPrefsDays(SinceDayOne(), kLastDayKey);
        TimersExensions::WriteToPrefsDays(SinceDayOne(), kFirstDayKey);
        Prefs::SetInt(kTicketsKey, 1);
    } else {
        claimedTickets = std::clamp(Prefs::GetInt(kTicketsKey, 0), 0, kDays);
        // Wide: a day number edited to an int limit must not overflow the differences.
        const long long today = TodayNumber();
        const long long firstDay = Prefs::GetInt(kFirstDayKey, 0);
        const long long lastDay = Prefs::GetInt(kLastDayKey, 0);
        // Past this limit no ticket is added, but those left can still be spent. A first day of 0
        // counts as unknown and skips the limit.
        if (firstDay != 0 && today - firstDay > kLastTicketDay) {
            TimersExensions::WriteToPrefsDays(SinceDayOne(), kLastDayKey);
        } else if (today - lastDay >= 1) {
            // One ticket per start, however long the gap: last day 100, today 103 and 2 tickets
            // give 3. A clock set back makes the difference negative and adds nothing.
            claimedTickets = std::min(claimedTickets + 1, kDays);
            Prefs::SetInt(kTicketsKey, claimedTickets);
            TimersExensions::WriteToPrefsDays(SinceDayOne(), kLastDayKey);
        }
    }
    CheckClaimed();
}

DailyReward* DailyRewards::Cell(int index) const {
    return index >= 0 && index < static_cast<int>(_rewards.size()) ? _rewards[index].Get() : nullptr;
}

// Bit i stands for day i: a value of 5 means days 0 and 2.
bool DailyRewards::IsClaimed(int index) const { return index >= 0 && index < kDays && (_claimedBits & (1 << index)); }

bool DailyRewards::CanClaim(int index) const {
    if (index < 0 || index >= kDays || IsClaimed(index)) return false;
    // With day 0 claimed and two tickets, day 1 has no unclaimed day before it and day 2 has one,
    // so both pass; day 3 has two, which is not below the tickets, and fails.
    int unclaimedBefore = 0;
    for (int i = 0; i < index; ++i) unclaimedBefore += !IsClaimed(i);
    return unclaimedBefore < claimedTickets;
}

void DailyRewards::CheckClaimed() {
    int tickets = claimedTickets;
    for (int i = 0; i < kDays; ++i) {
        DailyReward* cell = Cell(i);
        if (IsClaimed(i)) {
            if (cell) cell->SetClaimed(0);
        } else if (tickets <= 0) {
            if (cell) cell->SetLocked();
        } else {
            if (cell) cell->SetCanBeClaimed();
            // Spent even when the cell is missing, so the later cells still agree with CanClaim.
            --tickets;
        }
    }
}

void DailyRewards::ClaimReward(int index) { Claim(index).Forget(); }

eng::Task DailyRewards::Claim(int index) {
    eng::Log::Info("Claim start");
    AnalyticsSender::SendEvent("DayRew" + std::to_string(index));
    if (claimedTickets <= 0) co_return;
    if (!CanClaim(index)) {
        eng::Log::Warning("Daily reward {} can't be claimed now", index);
        co_return;
    }
    // Grant and save come before the animation, so closing the panel midway loses nothing, and a
    // second press during it finds the day claimed.
    GrantReward(index);
    --claimedTickets;
    _claimedBits |= 1 << index;
    eng::Prefs::SetInt(kClaimedKey, _claimedBits);
    eng::Prefs::SetInt(kTicketsKey, claimedTickets);
    if (eng::FeedbackPlayer* p = _openAwardPlayer.Get()) p->Play();
    eng::Log::Info("Claim await start");
    // The panel may be gone when the animation ends; only the handle is read after the wait.
    const eng::Ref<DailyRewards> self(this);
    if (DailyReward* cell = Cell(index)) co_await cell->ClaimAnimation();
    eng::Log::Info("Claim await end");
    if (DailyRewards* panel = self.Get()) panel->CheckClaimed();
}

// Cases are day indexes from 0, one below the number in the item names. Days 0 and 1 unlock the
// same item; with two tickets either can be claimed first.
void DailyRewards::GrantReward(int index) {
    switch (index) {
        case 0: Unlock(_day2Item.Get()); break;
        case 1:
            Unlock(_day2Item.Get());
            AddDoses(SyringeType::Increasing, 10);
            break;
        case 2:
            AddDoses(SyringeType::DamageBoost, 15);
            AddDoses(SyringeType::HealthBoost, 15);
            break;
        case 3: Unlock(_day4Item.Get()); break;
        case 4:
            AddDoses(SyringeType::Increasing, 25);
            AddDoses(SyringeType::DamageBoost, 25);
            break;
        case 5: Unlock(_day6Item.Get()); break;
        case 6:
            for (const eng::Ref<eng::GameObject>& item : _day7Items) Unlock(item.Get());
            break;
        default: break;
    }
}

void DailyRewards::Unlock(const eng::GameObject* item) {
    const AbstractItem* it = item ? item->GetComponent<AbstractItem>() : nullptr;
    // A missing item only warns, so the rest of day 6's list is still unlocked.
    if (!it) {
        eng::Log::Warning("Daily reward: the reward item is not set");
        return;
    }
    ItemsUnlocker::UnlockItemByIdS(it->InventoryName);
}

void DailyRewards::AddDoses(SyringeType type, int count) {
    if (SyringeManager* m = SyringeManager::Instance.Get()) {
        m->AddSyringe(type, count);
        return;
    }
    // No stock in the scene: the doses go straight to the saved count it reads when it comes up.
    const std::string key(SyringeManager::SyringeName(type));
    // A negative saved count is taken as 0, and the sum is formed in a wider type and then capped:
    // 2147483642 plus 10 would pass the int limit and is stored as 2147483647.
    const long long sum = static_cast<long long>(std::max(eng::Prefs::GetInt(key, 0), 0)) + count;
    eng::Prefs::SetInt(key, static_cast<int>(std::min<long long>(sum, INT_MAX)));
}
