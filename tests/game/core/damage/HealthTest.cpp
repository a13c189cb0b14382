/*
 * Tests how a Health loses and regains HP, dies, resets and stays invulnerable, and in which order
 * it reports this. The fixture builds a body with a known total and current HP and then attaches a
 * recorder, which turns each notification into a short line. A test acts on the body and compares
 * HP, IsDead and the recorded lines with what it expects. Reported values are thousandths of the
 * total, so 70 of 100 reads "value 700". Damage and kills run from tables of cases; the rest are
 * single scenarios, some of them stepped through game time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "game/core/damage/Health.h"
#include "tests/support/TestWorld.h"

using Log = std::vector<std::string>;

namespace {

// Writes every notification of a Health, in order, as short lines.
struct Recorder {
    Log log;
    // The recorder's address is both the listener's key and what the lambdas capture, so it must
    // stay in place for as long as the Health can raise anything.
    void Attach(Health& h) {
        h.OnValueChanged().Add(this, [this](int v) { log.push_back("value " + std::to_string(v)); });
        h.OnDamaged.Add(this, [this] { log.push_back("damaged"); });
        h.OnHealed.Add(this, [this] { log.push_back("healed"); });
        h.OnDeath.Add(this, [this] { log.push_back("death"); });
        h.OnFastDeath.Add(this, [this] { log.push_back("fast"); });
        h.OnReset.Add(this, [this] { log.push_back("reset"); });
        h.OnDamagedSource.Add(this, [this](DamageSource s) { log.push_back("source " + std::to_string(int(s))); });
    }
};

struct HealthFixture : ::testing::Test {
    testing_support::TestWorld tw;
    Recorder rec;

    // A body whose starting and maximum HP is `total`, then set to `hp`, listened to from then on.
    Health* Make(int total, int hp) {
        eng::GameObject* g = tw.Create("Body");
        // Enabling is what copies HP into the total, so HP has to hold the total before the object
        // becomes active.
        g->SetActive(false);
        auto* h = g->AddComponent<Health>();
        h->HP = total;
        g->SetActive(true);
        // A plain assignment: it leaves the total alone and does not set IsDead, even for a value
        // at or below 0. The recorder is attached after it, so the log starts empty.
        h->HP = hp;
        rec.Attach(*h);
        return h;
    }
};

struct DamageCase {
    const char* name;
    int total, hp, damage;
    int expectHP;
    bool expectDead;
    Log expectLog;
};
// Makes a failed case print its name rather than the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

struct ApplyDamage : HealthFixture, ::testing::WithParamInterface<DamageCase> {};

TEST_P(ApplyDamage, ChangesHPAndReportsInOrder) {
    const DamageCase& c = GetParam();
    Health* h = Make(c.total, c.hp);
    h->ApplyDamage(c.damage);
    EXPECT_EQ(h->HP, c.expectHP);
    EXPECT_EQ(h->IsDead, c.expectDead);
    EXPECT_EQ(rec.log, c.expectLog);
}

// A survivor reports its value, then damaged, then the value again; a lethal hit reports the value
// once and then death, without damaged. HP is clamped to the int range: −10 − INT_MAX would pass
// INT_MIN, so it stops there. That case starts below 0 but is not yet marked dead, so it can still
// die. A total of 0 reports 0 instead of dividing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyDamage,
    ::testing::Values(
        DamageCase{"NonLethal", 100, 100, 30, 70, false, {"value 700", "damaged", "value 700"}},
        DamageCase{"Lethal", 100, 20, 50, -30, true, {"value -300", "death"}},
        DamageCase{"ExactlyZeroKills", 100, 30, 30, 0, true, {"value 0", "death"}},
        DamageCase{"NegativeHealsWithoutCap", 100, 100, -50, 150, false, {"value 1500", "damaged", "value 1500"}},
        DamageCase{"SaturatesAtFloor", 100, -10, INT_MAX, INT_MIN, true, {"value " + std::to_string(INT_MIN), "death"}},
        DamageCase{"SaturatesAtCeiling", 1, INT_MAX - 1, -10, INT_MAX, false,
                   {"value " + std::to_string(INT_MAX), "damaged", "value " + std::to_string(INT_MAX)}},
        DamageCase{"ZeroTotalReportsZero", 0, 10, 3, 7, false, {"value 0", "damaged", "value 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PerMilleCase {
    int hp, total, expect;
};

// 9999999 × 1000 is about 10 billion, too large for a 32-bit int, so the product needs a wider
// type before the division. The result is then clamped: INT_MAX of 1 stays INT_MAX, and INT_MIN of
// −1 turns positive and stops at INT_MAX. A total of 0 gives 0.
TEST(HealthPerMille, TruncatesTowardZeroThroughAWideIntermediate) {
    testing_support::TestWorld tw;
    auto* h = tw.Create("Body")->AddComponent<Health>();
    const PerMilleCase cases[] = {
        {9999999, 9999999, 1000}, {70, 100, 700}, {1, 3, 333},         {-1, 3, -333},
        {5, 0, 0},                {INT_MAX, 1, INT_MAX}, {INT_MIN, 1, INT_MIN}, {INT_MIN, -1, INT_MAX},
    };
    for (const PerMilleCase& c : cases) {
        h->HP = c.hp;
        h->TotalHP = c.total;
        EXPECT_EQ(h->PerMille(), c.expect) << c.hp << " of " << c.total;
    }
}

TEST_F(HealthFixture, ADeadBodyHitAgainOnlyReportsItsNewValue) {
    Health* h = Make(100, 20);
    h->ApplyDamage(50);
    // Drops the lines of the lethal hit, so only what the second hit reports is compared.
    rec.log.clear();
    h->ApplyDamage(10);
    EXPECT_EQ(h->HP, -40);
    EXPECT_EQ(rec.log, (Log{"value -400"}));
}

// A lethal hit lowers HP, reports the value, and only then sets IsDead and raises OnDeath. A
// listener that needs to know about the death must use OnDeath, not the value.
TEST_F(HealthFixture, ListenersOfTheLethalReportSeeHPLoweredButNotYetDead) {
    Health* h = Make(100, 20);
    int seenHP = 0;
    // Starts as true, so the check fails if the listener is never called.
    bool seenDead = true;
    h->OnValueChanged().Add(&seenHP, [&](int) {
        seenHP = h->HP;
        seenDead = h->IsDead;
    });
    h->ApplyDamage(50);
    EXPECT_EQ(seenHP, -30);
    EXPECT_FALSE(seenDead);
}

enum class KillOp { Kill, KillNow };
struct KillCase {
    const char* name;
    KillOp op;
    int hp;
    bool invul;
    int expectHP;
    bool expectDead;
    Log expectLog;
};
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

struct Kills : HealthFixture, ::testing::WithParamInterface<KillCase> {};

TEST_P(Kills, RaiseFastDeathFirstAndEndAtTheExpectedState) {
    const KillCase& c = GetParam();
    Health* h = Make(100, c.hp);
    // A bool picks the overload that sets the flag without a timer; a float would start a timed
    // period.
    h->SetInvul(c.invul);
    if (c.op == KillOp::Kill) h->Kill();
    else h->KillNow();
    EXPECT_EQ(h->HP, c.expectHP);
    EXPECT_EQ(h->IsDead, c.expectDead);
    EXPECT_EQ(rec.log, c.expectLog);
}

// After a kill HP is near −INT_MAX, and a thousand times that over a total of 100 is far below the
// int range, so the reported value stops at INT_MIN.
const std::string kMin = "value " + std::to_string(INT_MIN);

// Both kills deal INT_MAX damage: 50 becomes 50 − INT_MAX, while −30 would pass the floor and
// stops at INT_MIN. Kill adds a last "value 0" and respects invulnerability; KillNow does neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, Kills,
    ::testing::Values(
        KillCase{"KillLiving", KillOp::Kill, 50, false, 50 - INT_MAX, true, {"fast", kMin, "death", "value 0"}},
        KillCase{"KillNowLiving", KillOp::KillNow, 50, false, 50 - INT_MAX, true, {"fast", kMin, "death"}},
        KillCase{"KillAlreadyNegative", KillOp::Kill, -30, false, INT_MIN, true, {"fast", kMin, "death", "value 0"}},
        KillCase{"KillNowAlreadyNegative", KillOp::KillNow, -30, false, INT_MIN, true, {"fast", kMin, "death"}},
        KillCase{"KillNowIgnoresInvulnerability", KillOp::KillNow, 50, true, 50 - INT_MAX, true, {"fast", kMin, "death"}},
        // The damage step is ignored, yet the fast death and the empty bar are still reported.
        KillCase{"KillOnInvulnerableLeavesItAlive", KillOp::Kill, 50, true, 50, false, {"fast", "value 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HealthFixture, ApplyDamageDoesNothingToAnInvulnerableBody) {
    Health* h = Make(100, 100);
    h->SetInvul(true);
    h->ApplyDamage(30);
    EXPECT_EQ(h->HP, 100);
    EXPECT_TRUE(rec.log.empty());
}

TEST_F(HealthFixture, HealStopsAtTotalAndLeavesTheDeadDead) {
    Health* h = Make(100, 90);
    // 90 + 30 is cut to the total of 100. Healing reports healed before the value, the reverse of
    // the order for damage.
    h->Heal(30);
    EXPECT_EQ(h->HP, 100);
    EXPECT_EQ(rec.log, (Log{"healed", "value 1000"}));

    h->ApplyDamage(200);
    // From −100 up to 50: HP rises above 0 again, yet IsDead stays set, because only a reset
    // clears it.
    h->Heal(150);
    EXPECT_EQ(h->HP, 50);
    EXPECT_TRUE(h->IsDead);
}

TEST_F(HealthFixture, SetTotalHPRaisesNothingAndShowsInTheNextReport) {
    Health* h = Make(100, 100);
    h->SetTotalHP(200);
    EXPECT_EQ(h->HP, 100);
    EXPECT_TRUE(rec.log.empty());
    // Healing by 0 changes nothing but still reports, which brings out the new share: 100 of 200
    // is 500.
    h->Heal(0);
    EXPECT_EQ(rec.log, (Log{"healed", "value 500"}));
}

TEST_F(HealthFixture, ReEnablingADeadBodyBringsItBackFull) {
    Health* h = Make(100, 100);
    h->ApplyDamage(150);
    h->SetStunned(true);
    h->SetInvul(true);
    rec.log.clear();
    // Turning the object off and on runs the reset: HP returns to the total, IsDead is cleared,
    // and the value is reported before OnReset.
    h->gameObject().SetActive(false);
    h->gameObject().SetActive(true);
    EXPECT_EQ(h->HP, 100);
    EXPECT_FALSE(h->IsDead);
    EXPECT_EQ(rec.log, (Log{"value 1000", "reset"}));
    // The reset leaves invulnerability and the stun alone.
    EXPECT_TRUE(h->IsInvul());
    EXPECT_TRUE(h->IsStunned);

    // Dead again after the reset: OnDeath is raised once more.
    h->SetInvul(false);
    rec.log.clear();
    h->Kill();
    // Only the deaths are counted, as Kill also writes fast and value lines.
    EXPECT_EQ(std::count(rec.log.begin(), rec.log.end(), "death"), 1);
}

// With a total of 0 there is no full HP to return to, so enabling leaves HP as it was and reports
// nothing.
TEST_F(HealthFixture, ZeroTotalIsNotResetOnEnable) {
    Health* h = Make(0, 0);
    h->HP = 5;
    h->gameObject().SetActive(false);
    h->gameObject().SetActive(true);
    EXPECT_EQ(h->HP, 5);
    EXPECT_TRUE(rec.log.empty());
}

struct SourceCase {
    DamageSource source;
    bool expectHitMe;
};

TEST_F(HealthFixture, SetDamageSourceAnnouncesOnlyThePlayersHits) {
    Health* h = Make(100, 100);
    eng::GameObject* center = tw.Create("Center", &h->gameObject());
    h->Center = &center->transform();

    std::vector<std::pair<eng::Transform*, Health*>> hits;
    // This notification is static and shared by all Health objects, so the listener gets the body
    // that was hit as an argument. Its lambda refers to locals of this test, which is why it is
    // removed at the end.
    Health::OnPlayerHitMe.Add(this, [&](eng::Transform* t, Health* who) { hits.push_back({t, who}); });

    const SourceCase cases[] = {{DamageSource::Player, true}, {DamageSource::Boss, false}, {DamageSource::None, false}};
    for (const SourceCase& c : cases) {
        rec.log.clear();
        hits.clear();
        // The z value differs from case to case, so a point left over from the previous call would
        // be noticed.
        eng::Vector3 from{1, 2, int(c.source) * 1.0f};
        h->SetDamageSource(c.source, from);
        EXPECT_EQ(h->DamageSourcePoint, from);
        EXPECT_EQ(rec.log, (Log{"source " + std::to_string(int(c.source))}));
        ASSERT_EQ(hits.size(), c.expectHitMe ? 1u : 0u);
        if (c.expectHitMe) {
            // The Center transform is passed on, not the body's own.
            EXPECT_EQ(hits[0].first, &center->transform());
            EXPECT_EQ(hits[0].second, h);
        }
    }
    Health::OnPlayerHitMe.Remove(this);
}

TEST_F(HealthFixture, HitPointsGoToTheirOwnNotifications) {
    Health* h = Make(100, 100);
    Log points;
    h->OnDamagedPoint.Add(&points, [&](eng::Vector3 p, eng::Vector3 n, eng::Transform* t) {
        // std::to_string writes six decimals, hence "1.000000" below. The trailing t marks that a
        // transform was passed.
        points.push_back("hit " + std::to_string(p.x) + " " + std::to_string(n.y) + (t ? " t" : ""));
    });
    h->OnCritDamagedPoint.Add(&points, [&](eng::Vector3 p, eng::Vector3, eng::Transform*) {
        points.push_back("crit " + std::to_string(p.x));
    });
    h->DamagePoint({1, 0, 0}, {0, 1, 0}, &h->transform());
    h->DamageCritPoint({2, 0, 0}, {0, 1, 0}, nullptr);
    EXPECT_EQ(points, (Log{"hit 1.000000 1.000000 t", "crit 2.000000"}));
}

TEST_F(HealthFixture, TimedInvulnerabilityEndsWithTheFirstPeriodToEnd) {
    Health* h = Make(100, 100);
    // The float overload: invulnerable now, with a timer to end it. A second call does not replace
    // or extend the first.
    h->SetInvul(3.0f);
    tw.StepSeconds(0.5f, 0.05f);
    h->SetInvul(1.0f);  // ends at 1.5 s, before the first
    // Now at 1.4 s, just before the second period ends. After the next 0.2 s it is 1.6 s, and the
    // body can be hurt although the first period would have run to 3 s.
    tw.StepSeconds(0.9f, 0.05f);
    h->ApplyDamage(10);
    EXPECT_EQ(h->HP, 100);
    tw.StepSeconds(0.2f, 0.05f);
    EXPECT_FALSE(h->IsInvul());
    h->ApplyDamage(10);
    EXPECT_EQ(h->HP, 90);
}

TEST_F(HealthFixture, TimedInvulnerabilityFollowsGameTime) {
    Health* h = Make(100, 100);
    h->SetInvul(1.0f);
    // At a time scale of 0 the frames go by without game time, so 120 of them use up none of the
    // period. The scale goes back to 1 below, and the full second still has to pass.
    eng::Time::SetTimeScale(0);
    tw.Step(120);
    EXPECT_TRUE(h->IsInvul());
    eng::Time::SetTimeScale(1);
    tw.StepSeconds(1.05f, 0.05f);
    EXPECT_FALSE(h->IsInvul());
}

// Deactivating drops the timer but not the flag, and enabling does not start the timer again. Such
// a body stays invulnerable until SetInvul(false) is called.
TEST_F(HealthFixture, DeactivatingStopsTheTimedInvulnerabilityLeavingItSet) {
    Health* h = Make(100, 100);
    h->SetInvul(0.5f);
    h->gameObject().SetActive(false);
    tw.StepSeconds(1.0f, 0.05f);
    h->gameObject().SetActive(true);
    tw.StepSeconds(1.0f, 0.05f);
    EXPECT_TRUE(h->IsInvul());
}

TEST(HealthScene, ReadsItsSettingsFromAFile) {
    testing_support::TestWorld tw;
    // Only HP is given: the total of 250 is taken from it once the object is enabled. Center names
    // its child by id, so the reference has to lead to that child's transform.
    tw.LoadSceneText(R"({"objects":[{"id":"b","name":"Body","children":[{"id":"c","name":"Center"}],
        "components":[{"type":"Health","HP":250,"Center":{"ref":"c"},"IsCombat":true,"_isInvul":true,"IsStunned":true}]}]})");
    auto* h = tw.FindInScene("Body")->GetComponent<Health>();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->TotalHP, 250);
    EXPECT_EQ(h->HP, 250);
    EXPECT_EQ(h->Center.Get(), &tw.FindInScene("Center")->transform());
    EXPECT_TRUE(h->IsCombat);
    EXPECT_TRUE(h->IsInvul());
    EXPECT_TRUE(h->IsStunned);
}

}  // namespace
