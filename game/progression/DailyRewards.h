#pragma once
// The daily-rewards panel: seven day cells, one reward each, claimed in order with tickets. The
// first start grants a ticket, and each later start on a new UTC day grants one more while the
// week since the first start lasts (at most one per start, however many days were missed).
// Saved: "fdReward" and "ldReward" (day numbers of the first start and of the last one that
// looked for a new day), "dtcs" (unclaimed tickets) and "dclmd" (bit i: day i claimed).
// Saved values edited out of range are read back clamped: at most 7 tickets, only the 7 day bits.
// A claim of a day that is not claimable now (claimed, or past the tickets) grants nothing.
#include <chrono>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/arsenal/SyringeManager.h"

namespace eng {
class FeedbackPlayer;
}
class DailyReward;

class DailyRewards : public eng::Component {
    ENG_COMPONENT(DailyRewards, eng::Component)
public:
    static void Describe(eng::Schema<DailyRewards>& s);

    static constexpr const char* kFirstDayKey = "fdReward";
    static constexpr const char* kLastDayKey = "ldReward";
    static constexpr const char* kTicketsKey = "dtcs";
    static constexpr const char* kClaimedKey = "dclmd";
    static constexpr int kDays = 7;
    // A start grants a ticket while today is at most this many days after the first start.
    static constexpr int kLastTicketDay = 6;

    // Settings
    std::vector<eng::Ref<DailyReward>> _rewards;  // day index 0 to 6
    eng::Ref<eng::GameObject> _day2Item;
    eng::Ref<eng::GameObject> _day4Item;
    eng::Ref<eng::GameObject> _day6Item;
    std::vector<eng::Ref<eng::GameObject>> _day7Items;
    eng::Ref<eng::FeedbackPlayer> _openAwardPlayer;

    // State
    int claimedTickets = 0;

    // Starts the claim (not awaited); bound to the claim button of the cell with that index.
    void ClaimReward(int index);
    void CheckClaimed();

    int ClaimedBits() const { return _claimedBits; }
    bool IsClaimed(int index) const;
    // Whether a ticket covers the day now: unclaimed and among the first `claimedTickets` unclaimed days.
    bool CanClaim(int index) const;

    // The UTC time since 1 January of year 1 (proleptic Gregorian), and its whole days: the day number.
    static std::chrono::seconds SinceDayOne();
    static int TodayNumber();

protected:
    void OnStart() override;

private:
    eng::Task Claim(int index);
    void GrantReward(int index);
    static void Unlock(const eng::GameObject* item);
    static void AddDoses(SyringeType type, int count);
    DailyReward* Cell(int index) const;

    int _claimedBits = 0;
};
