/*
 * Checks how a HealthWithArmor shares damage, healing and resets with a linked Armor, and in which
 * order the two report it. The fixture loads a two-object scene and sends the events of both
 * components into one log, so values and event order can be compared together. Each fixture test
 * calls Make first, because h and armor are null until then. The last two tests do without the
 * fixture: one body has no armor, and one armor is driven alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/damage/Armor.h"
#include "game/core/damage/HealthWithArmor.h"
#include "tests/support/TestWorld.h"

using Log = std::vector<std::string>;

namespace {

// A body of `total` HP behind an armor of `maxArmor` (the armor starts full, as after a reset).
struct ArmoredBody : ::testing::Test {
    testing_support::TestWorld tw;
    HealthWithArmor* h = nullptr;
    Armor* armor = nullptr;
    Log log;

    // Listeners are added after loading, so nothing raised during the load reaches the log. With
    // totalValue at 1000 the armor's per-mille report equals its points: 20 * 1000 / 1000 logs
    // "armor 20".
    void Make(int total, int maxArmor, int totalValue = 1000) {
        tw.LoadSceneText(R"({"objects":[
            {"id":"a","name":"Armor","components":[{"type":"Armor","MaxValue":)" +
                         std::to_string(maxArmor) + R"(,"_totalValue":)" + std::to_string(totalValue) + R"(}]},
            {"name":"Body","components":[{"type":"HealthWithArmor","HP":)" +
                         std::to_string(total) + R"(,"_armor":{"ref":"a"}}]}]})");
        h = tw.FindInScene("Body")->GetComponent<HealthWithArmor>();
        armor = tw.FindInScene("Armor")->GetComponent<Armor>();
        h->OnValueChanged().Add(this, [this](int v) { log.push_back("value " + std::to_string(v)); });
        h->OnDamaged.Add(this, [this] { log.push_back("damaged"); });
        h->OnHealed.Add(this, [this] { log.push_back("healed"); });
        h->OnDeath.Add(this, [this] { log.push_back("death"); });
        armor->OnValueChanged().Add(this, [this](int v) { log.push_back("armor " + std::to_string(v)); });
    }
};

TEST_F(ArmoredBody, StartsWithFullArmor) {
    Make(100, 50);
    EXPECT_EQ(armor->Value(), 50);
    EXPECT_EQ(h->HP, 100);
}

TEST_F(ArmoredBody, ArmorTakesHitsUntilItIsEmpty) {
    Make(100, 50);
    h->ApplyDamage(30);
    EXPECT_EQ(armor->Value(), 20);
    EXPECT_EQ(h->HP, 100);
    EXPECT_EQ(log, (Log{"armor 20"}));

    log.clear();
    // The armor absorbs its last 20 and HP loses the other 10. The HP value, 900 per mille, is
    // reported both before and after the damaged event.
    h->ApplyDamage(30);
    EXPECT_EQ(armor->Value(), 0);
    EXPECT_EQ(h->HP, 90);
    EXPECT_EQ(log, (Log{"armor 0", "value 900", "damaged", "value 900"}));
}

struct ArmorHitCase {
    const char* name;
    int hp, armorValue, damage;
    int expectHP, expectArmor;
    bool expectDead;
    Log expectLog;
};
// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// ArmorHitCase.
void PrintTo(const ArmorHitCase& c, std::ostream* os) { *os << c.name; }

struct ArmorHits : ArmoredBody, ::testing::WithParamInterface<ArmorHitCase> {};

TEST_P(ArmorHits, SplitDamageBetweenArmorAndHP) {
    const ArmorHitCase& c = GetParam();
    Make(100, 50);
    // Writing HP directly doesn't mark the body dead: the case that starts at -10 still expects a
    // death event. The log is cleared afterwards because SetValue reports too.
    h->HP = c.hp;
    armor->SetValue(c.armorValue);
    log.clear();
    h->ApplyDamage(c.damage);
    EXPECT_EQ(h->HP, c.expectHP);
    EXPECT_EQ(armor->Value(), c.expectArmor);
    EXPECT_EQ(h->IsDead, c.expectDead);
    EXPECT_EQ(log, c.expectLog);
}

// HP isn't clamped at zero: in LethalThroughArmor the armor stops 10 of 20, and 5 - 10 leaves -5,
// or -50 per mille. A death logs neither "damaged" nor a second value. In the last case INT_MAX -
// 5 gets past the armor; taken from -10 that falls below INT_MIN, so HP stops there instead of
// wrapping.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArmorHits,
    ::testing::Values(
        // Damage equal to the armor empties it and still counts as a (harmless) hit.
        ArmorHitCase{"EqualToArmor", 100, 40, 40, 100, 0, false, {"armor 0", "value 1000", "damaged", "value 1000"}},
        ArmorHitCase{"LethalThroughArmor", 5, 10, 20, -5, 0, true, {"armor 0", "value -50", "death"}},
        ArmorHitCase{"NoArmorLeft", 100, 0, 25, 75, 0, false, {"armor 0", "value 750", "damaged", "value 750"}},
        // Negative damage is below any armor, so it tops the armor up instead of the HP.
        ArmorHitCase{"NegativeAddsArmor", 100, 10, -15, 100, 25, false, {"armor 25"}},
        ArmorHitCase{"KillSizedDamageEmptiesTheArmorFirst", 100, 50, INT_MAX, 150 - INT_MAX, 0, true,
                     {"armor 0", "value " + std::to_string(INT_MIN), "death"}},
        ArmorHitCase{"KillSizedDamageSaturates", -10, 5, INT_MAX, INT_MIN, 0, true,
                     {"armor 0", "value " + std::to_string(INT_MIN), "death"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArmoredBody, InvulnerableBodyKeepsItsArmor) {
    Make(100, 50);
    h->SetInvul(true);
    log.clear();
    // Invulnerability has to be checked before the armor takes its share, or this hit would cost
    // 30 armor.
    h->ApplyDamage(30);
    EXPECT_EQ(armor->Value(), 50);
    EXPECT_TRUE(log.empty());
}

TEST_F(ArmoredBody, HealBeyondFullSpillsIntoTheArmor) {
    Make(100, 50);
    h->HP = 90;
    armor->SetValue(0);
    log.clear();
    // HP takes the 10 it lacks and the armor gets the other 20, reported before the healing
    // itself.
    h->Heal(30);
    EXPECT_EQ(h->HP, 100);
    EXPECT_EQ(armor->Value(), 20);
    EXPECT_EQ(log, (Log{"armor 20", "healed", "value 1000"}));

    h->Heal(1000);  // the spill stops at the armor's ceiling
    EXPECT_EQ(armor->Value(), 50);
}

TEST_F(ArmoredBody, HealThroughAPlainHealthLeavesTheArmor) {
    Make(100, 50);
    h->HP = 90;
    armor->SetValue(0);
    Health& plain = *h;
    // Called through a Health reference, Heal is the base version: 10 points fill the HP and the
    // other 20 are lost. A virtual Heal would spill them into the armor and break this.
    plain.Heal(30);
    EXPECT_EQ(h->HP, 100);
    EXPECT_EQ(armor->Value(), 0);
}

TEST_F(ArmoredBody, AddArmorMovesCapacityAndValueTogether) {
    Make(100, 50);
    armor->SetValue(30);
    h->AddArmor(20);
    EXPECT_EQ(armor->MaxValue, 70);
    EXPECT_EQ(armor->Value(), 50);
    h->AddArmor(-20);
    EXPECT_EQ(armor->MaxValue, 50);
    EXPECT_EQ(armor->Value(), 30);
    // The value would be 30 - 60 = -30 and the capacity falls to -10, yet the value stops at 0:
    // the lower bound wins over a negative maximum.
    h->AddArmor(-60);
    EXPECT_EQ(armor->MaxValue, -10);
    EXPECT_EQ(armor->Value(), 0);
}

TEST_F(ArmoredBody, ResetFillsTheArmorBeforeTheHealthReset) {
    Make(100, 50);
    h->ApplyDamage(120);
    log.clear();
    h->ResetHP();
    EXPECT_EQ(armor->Value(), 50);
    EXPECT_EQ(h->HP, 100);
    EXPECT_FALSE(h->IsDead);
    EXPECT_EQ(log, (Log{"armor 50", "value 1000"}));
}

TEST(HealthWithoutArmor, ActsAsAPlainHealth) {
    testing_support::TestWorld tw;
    auto* h = tw.Create("Body")->AddComponent<HealthWithArmor>();
    h->ApplyDamage(30);
    EXPECT_EQ(h->HP, 70);
    h->Heal(50);
    EXPECT_EQ(h->HP, 100);
    h->AddArmor(10);
    h->ResetHP();
    // With no armor to top up, negative damage raises the HP, even past the full 100.
    h->ApplyDamage(-20);
    EXPECT_EQ(h->HP, 120);
}

// The report is the stored value * 1000 / totalValue: 50 of 200 gives 250. A total of 0 reports 0,
// and INT_MAX over 1 saturates at INT_MAX.
struct ArmorValueCase {
    int maxValue, totalValue, write;
    int expectStored, expectReport;
};

TEST(ArmorValue, ClampsAndReportsPerMilleOnEveryWrite) {
    testing_support::TestWorld tw;
    const ArmorValueCase cases[] = {
        {50, 1000, -5, 0, 0},   {50, 1000, 60, 50, 50},   {300, 1000, 250, 250, 250}, {300, 1000, 250, 250, 250},
        {100, 0, 50, 50, 0},    {100, 200, 50, 50, 250},  {INT_MAX, 1, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const ArmorValueCase& c : cases) {
        tw.LoadSceneText(R"({"objects":[{"name":"A","components":[{"type":"Armor","MaxValue":)" +
                         std::to_string(c.maxValue) + R"(,"_totalValue":)" + std::to_string(c.totalValue) + "}]}]}");
        eng::GameObject* g = tw.FindInScene("A");
        auto* a = g->GetComponent<Armor>();
        std::vector<int> reports;
        a->OnValueChanged().Add(&reports, [&](int v) { reports.push_back(v); });
        a->SetValue(c.write);
        a->SetValue(c.write);  // unchanged values are reported too
        EXPECT_EQ(a->Value(), c.expectStored) << c.write << " into " << c.maxValue;
        EXPECT_EQ(reports, (std::vector<int>{c.expectReport, c.expectReport})) << c.write << " over " << c.totalValue;
        // Destroyed at once, while the `reports` its listener writes to still exists, and so that
        // no old "A" is left for the next lookup.
        eng::World::Get().DestroyImmediate(g);
    }
}

}  // namespace
