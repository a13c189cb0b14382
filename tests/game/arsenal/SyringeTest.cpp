// The syringe stock and its effects on the player and on bots: levels and dose costs, the saved
// counts, rewarded doses, 600 s effects that repeated doses extend, and the restore at the end.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolModule.h"
#include "game/ads/OnRewardedStatic.h"
#include "game/arsenal/CharacterSyringeApplier.h"
#include "game/arsenal/SyringeManager.h"
#include "game/arsenal/SelectSyringe.h"
#include "game/arsenal/SyringeGun.h"
#include "game/arsenal/SyringeProcessor.h"
#include "game/arsenal/SyringeProjectile.h"
#include "game/bots/BotRagdoll.h"
#include "game/bots/BotAggression.h"
#include "game/bots/BotSyringeApplier.h"
#include "game/core/damage/Health.h"
#include "game/player/CharacterThirdPerson.h"
#include "game/player/WeaponController.h"
#include "tests/support/TestWorld.h"

namespace {

using std::chrono::seconds;
using T = SyringeType;

// Clears the static state of the stock, the applier and the reward event on entry and on exit, so
// that no handler or multiplier passes from one test to another.
struct StaticsGuard {
    StaticsGuard() { Clear(); }
    ~StaticsGuard() { Clear(); }
    static void Clear() {
        SyringeManager::ResetStatics();
        CharacterSyringeApplier::ResetStatics();
        OnRewardedStatic::ResetStatics();
    }
};

// Base fixture with a player that has the stock, the applier and a Health, and a child that
// carries the mover. The pointers stay null until a test calls Make.
class Syringes : public ::testing::Test {
protected:
    // Declared before the world on purpose: members are built in order and destroyed in reverse,
    // so the statics are cleared before the world exists and again after it is gone.
    StaticsGuard guard;
    testing_support::TestWorld tw;
    SyringeManager* manager = nullptr;
    CharacterSyringeApplier* applier = nullptr;
    Health* health = nullptr;
    CharacterThirdPerson* mover = nullptr;

    // The stock is read when the player is made, so saved counts go in first.
    void Make(int health0 = 0, int damage0 = 0, int jump0 = 0, int size0 = 0) {
        // All four counts are written on every call, zeros included, so nothing saved by an
        // earlier test is read back.
        eng::Prefs::SetInt("HealthBoost", health0);
        eng::Prefs::SetInt("DamageBoost", damage0);
        eng::Prefs::SetInt("JumpBoost", jump0);
        eng::Prefs::SetInt("Increasing", size0);
        // The mover is disabled, so nothing moves it by itself; the effects still change its jump
        // power and its scale.
        tw.LoadSceneText(R"({"objects":[{"id":"player","name":"Player","components":[
            {"type":"Health","HP":100},
            {"type":"CharacterSyringeApplier","_health":{"ref":"player","component":"Health"},
             "_character":{"ref":"mover","component":"CharacterThirdPerson"}},
            {"type":"SyringeManager"}],
            "children":[{"id":"mover","name":"Mover","components":[{"type":"CharacterThirdPerson","enabled":false}]}]}]})");
        eng::GameObject* p = tw.FindInScene("Player");
        manager = p->GetComponent<SyringeManager>();
        applier = p->GetComponent<CharacterSyringeApplier>();
        health = p->GetComponent<Health>();
        mover = tw.FindInScene("Mover")->GetComponent<CharacterThirdPerson>();
    }
    // Whole seconds left for a kind, or -1 when no effect of that kind is running, which keeps
    // "none" apart from "at zero".
    long long Left(T type) const {
        SyringeProcessor* p = applier->GetProcessor(type);
        return p ? WholeSeconds(p->Timer()) : -1;
    }
};

TEST_F(Syringes, SavedCountsLoadAndEveryChangeIsSavedUnderTheKindsName) {
    Make(2, 0, 4, 1);
    EXPECT_EQ(manager->GetSyringeCount(T::HealthBoost), 2);
    EXPECT_EQ(manager->GetSyringeCount(T::JumpBoost), 4);
    EXPECT_EQ(manager->GetSyringeCount(T::Increasing), 1);
    manager->AddSyringe(T::DamageBoost, 3);
    // The default of -1 tells a key that was not written from a saved zero.
    EXPECT_EQ(eng::Prefs::GetInt("DamageBoost", -1), 3);
    manager->DecreaseSyringe(T::JumpBoost);
    // At the starting level of 1 a dose costs one, 4 - 1 = 3.
    EXPECT_EQ(eng::Prefs::GetInt("JumpBoost", -1), 3);
    EXPECT_EQ(manager->GetSyringeCount(static_cast<T>(7)), 0);  // no such kind
}

TEST_F(Syringes, RewardedIdsNamingAKindAddFiveDosesAndOthersAreIgnored) {
    Make();
    // An id may be a kind's exact name or its number, such as "3" for Increasing. Wrong case, a
    // number with no kind, an empty id and trailing characters are refused. `type` on a refused
    // row is the kind whose count must stay as it was.
    struct Case {
        const char* id;
        T type;
        int added;
    } cases[] = {{"DamageBoost", T::DamageBoost, 5}, {"3", T::Increasing, 5}, {"damageboost", T::DamageBoost, 0},
                 {"7", T::HealthBoost, 0},          {"", T::HealthBoost, 0},  {"2x", T::JumpBoost, 0}};
    for (const Case& c : cases) {
        // The gain is measured from before each id, because the rows share one stock and
        // DamageBoost already has five from the first.
        const int before = manager->GetSyringeCount(c.type);
        OnRewardedStatic::OnGet.Raise(c.id);
        EXPECT_EQ(manager->GetSyringeCount(c.type) - before, c.added) << "id \"" << c.id << "\"";
    }
    EXPECT_EQ(eng::Prefs::GetInt("DamageBoost", -1), 5);
    EXPECT_TRUE(eng::Log::Contains("AddRewardedSyringe DamageBoost"));
}

TEST_F(Syringes, TheLevelButtonCyclesWithinTheStockAndTheSizeKindFlipsDirection) {
    Make(2, 5);
    std::vector<int> health, damage, size;
    for (int i = 0; i < 4; ++i) {
        manager->ChangeSyringeLevel(T::HealthBoost);
        health.push_back(manager->GetSyringeLevel(T::HealthBoost));
        manager->ChangeSyringeLevel(T::DamageBoost);
        damage.push_back(manager->GetSyringeLevel(T::DamageBoost));
        manager->ChangeSyringeLevel(T::Increasing);
        size.push_back(manager->GetSyringeLevel(T::Increasing));
    }
    EXPECT_EQ(health, (std::vector<int>{2, 1, 2, 1}));  // 3 needs a stock of 3
    // A stock of 5 allows every level, and 3 is the highest: 1, 2, 3 and back to 1.
    EXPECT_EQ(damage, (std::vector<int>{2, 3, 1, 2}));
    // The stock of this kind is 0 here, yet its level still flips: it is a direction, 1 or -1, and
    // not a number of doses.
    EXPECT_EQ(size, (std::vector<int>{-1, 1, -1, 1}));
}

TEST_F(Syringes, ADoseCostsItsLevelAndTooSmallAStockChargesNothingAndResetsTheLevel) {
    Make(3, 0, 0, 1);
    manager->ChangeSyringeLevel(T::HealthBoost);
    manager->ChangeSyringeLevel(T::HealthBoost);  // level 3
    // Level 3 takes three doses at once, 3 - 3 = 0, and the level stays at 3 for the next call.
    manager->DecreaseSyringe(T::HealthBoost);
    EXPECT_EQ(manager->GetSyringeCount(T::HealthBoost), 0);
    manager->AddSyringe(T::HealthBoost, 2);
    // A dose is paid in full or not at all: the two doses stay, and the level falls back to 1,
    // which the stock can pay for.
    manager->DecreaseSyringe(T::HealthBoost);  // 2 < 3
    EXPECT_EQ(manager->GetSyringeCount(T::HealthBoost), 2);
    EXPECT_EQ(manager->GetSyringeLevel(T::HealthBoost), 1);
    // The cost is the size of the level without its sign; otherwise shrinking would add a dose.
    manager->ChangeSyringeLevel(T::Increasing);  // -1 costs one dose too
    manager->DecreaseSyringe(T::Increasing);
    EXPECT_EQ(manager->GetSyringeCount(T::Increasing), 0);
}

TEST_F(Syringes, AHealthBoostAtLevelTwoDoublesTheTotalUntilItsTimeRunsOut) {
    Make(2);
    manager->ChangeSyringeLevel(T::HealthBoost);
    // Down to 70 first, so that the 200 below shows the boost also fills health up to the new
    // total.
    health->ApplyDamage(30);
    applier->ApplyProcess(T::HealthBoost, 2);
    manager->DecreaseSyringe(T::HealthBoost);
    EXPECT_EQ(health->TotalHP, 200);
    EXPECT_EQ(health->HP, 200);
    EXPECT_EQ(manager->GetSyringeCount(T::HealthBoost), 0);
    tw.StepSeconds(599.5f, 0.1f);
    EXPECT_EQ(health->TotalHP, 200);
    // About half a second of the 600 is left and reads as 1, so a running effect does not show
    // zero early.
    EXPECT_EQ(Left(T::HealthBoost), 1);
    // Passes the 600 s mark. The total goes back to 100, and health comes down with it instead of
    // staying above it.
    tw.StepSeconds(1.0f, 0.1f);
    EXPECT_EQ(health->TotalHP, 100);
    EXPECT_EQ(health->HP, 100);
    EXPECT_EQ(applier->ProcessorCount(), 0u);
}

TEST_F(Syringes, ARepeatedBoostRebuildsFromThePlayersOwnValueAndAdds610Seconds) {
    Make(0, 2);
    applier->ApplyProcess(T::DamageBoost, 1);
    EXPECT_FLOAT_EQ(WeaponController::DamageMultiplier(), 1.5f);
    tw.StepSeconds(100.0f, 0.1f);
    applier->ApplyProcess(T::DamageBoost, 1);
    // The second dose starts again from the unboosted value, so 1.5 is not multiplied by 1.5.
    EXPECT_FLOAT_EQ(applier->DamageMultiplier, 1.5f);  // not 2.25
    // 600 - 100 elapsed + 610 for the repeat = 1110. The tolerance of a second covers the sum of
    // many 0.1 s steps.
    EXPECT_NEAR(static_cast<double>(Left(T::DamageBoost)), 1110.0, 1.0);
    applier->DeleteAllProcessors();
    EXPECT_FLOAT_EQ(WeaponController::DamageMultiplier(), 1.0f);
}

TEST_F(Syringes, SizeDosesCompoundWithinTheirLimitsAndTheEndRestoresFullSize) {
    Make(0, 0, 0, 6);
    manager->ChangeSyringeLevel(T::Increasing);  // shrink
    // Each dose multiplies by 0.85: 0.85, 0.7225, 0.614125. The fourth would give about 0.522 and
    // is held at the lower limit of 0.61, as is the fifth.
    const float want[] = {0.85f, 0.7225f, 0.614125f, 0.61f, 0.61f};
    for (float w : want) {
        applier->ApplyProcess(T::Increasing, -1);
        EXPECT_NEAR(mover->transform().LocalScale().y, w, 1e-5f);
        EXPECT_NEAR(mover->transform().LocalScale().x, w, 1e-5f);
    }
    // Doses held at the limit still add their time: five of them make 5 * 600 = 3000, with no
    // extra ten seconds for a repeat as the damage boost has.
    EXPECT_NEAR(static_cast<double>(Left(T::Increasing)), 3000.0, 1.0);  // 600 per dose
    applier->DeleteAllProcessors();
    // Compared exactly, as the size is set back to 1 and not worked out by dividing the doses
    // away, which could leave a rounding error.
    EXPECT_EQ(mover->transform().LocalScale().y, 1.0f);
    // Grow past the top: held at 1.69.
    manager->ChangeSyringeLevel(T::Increasing);
    for (int i = 0; i < 6; ++i) applier->ApplyProcess(T::Increasing, 1);
    EXPECT_NEAR(mover->transform().LocalScale().z, 1.69f, 1e-5f);
}

TEST_F(Syringes, AJumpBoostSetsTwelveAndTheEndGivesTheOldPowerBack) {
    Make();
    // Set before the dose, because this is the value the effect has to remember and give back.
    mover->jumpPower = 7;
    applier->ApplyProcess(T::JumpBoost, 3);
    EXPECT_EQ(mover->jumpPower, 12);
    applier->DeleteAllProcessors();
    EXPECT_EQ(mover->jumpPower, 7);
}

TEST_F(Syringes, EndingEveryEffectAtOnceEndsEachOnceAndRaisesEachStop) {
    Make();
    int started = 0, stopped = 0;
    // The events are static, so these handlers, which refer to locals of the test, are dropped by
    // the guard's reset when the fixture goes.
    CharacterSyringeApplier::OnProcessorStart.Add(this, [&](SyringeProcessor*) { ++started; });
    CharacterSyringeApplier::OnProcessorStop.Add(this, [&](SyringeProcessor*) { ++stopped; });
    for (T t : {T::HealthBoost, T::DamageBoost, T::JumpBoost, T::Increasing}) applier->ApplyProcess(t, 1);
    EXPECT_EQ(started, 4);
    applier->DeleteAllProcessors();
    EXPECT_EQ(stopped, 4);
    EXPECT_EQ(applier->ProcessorCount(), 0u);
    EXPECT_EQ(health->TotalHP, 100);
    tw.StepSeconds(2);  // the cancelled countdowns end without a second restore
    EXPECT_EQ(stopped, 4);
}

// ---- bots ----

class BotSyringes : public Syringes {
protected:
    BotSyringeApplier* bot = nullptr;
    Health* botHealth = nullptr;
    BotAggression* aggression = nullptr;
    // Loads a bot with the given health into the same world as the player. The health is part of
    // the name, so that a test making several bots finds each one by its own name.
    void MakeBot(int hp) {
        const std::string name = "Bot" + std::to_string(hp);
        tw.LoadSceneText(R"({"objects":[{"id":"bot","name":")" + name + R"(","components":[
            {"type":"Health","HP":)" + std::to_string(hp) + R"(},{"type":"BotAggression"},
            {"type":"BotSyringeApplier","_health":{"ref":"bot","component":"Health"},
             "_aggression":{"ref":"bot","component":"BotAggression"}}]}]})",
                         name + ".json");
        eng::GameObject* o = tw.FindInScene(name);
        bot = o->GetComponent<BotSyringeApplier>();
        botHealth = o->GetComponent<Health>();
        aggression = o->GetComponent<BotAggression>();
    }
};

TEST_F(BotSyringes, HealthHitsOnABotRebuildFromItsOwnTotalAndHalvesRoundToEven) {
    // A level 1 boost is half as much again: 101 gives 151.5 and becomes 152, while 3 gives 4.5
    // and becomes 4. Both halves go to the even number. The second hit leaves the total alone
    // because it starts from the bot's own value.
    struct Case {
        int total, afterOne, afterTwo;
    } cases[] = {{100, 150, 150}, {101, 152, 152}, {3, 4, 4}};
    Make();
    for (const Case& c : cases) {
        MakeBot(c.total);
        bot->ApplyProcess(T::HealthBoost, 1, nullptr);
        EXPECT_EQ(botHealth->TotalHP, c.afterOne);
        EXPECT_EQ(botHealth->HP, c.afterOne);
        bot->ApplyProcess(T::HealthBoost, 1, nullptr);
        EXPECT_EQ(botHealth->TotalHP, c.afterTwo);
        // 600 for the first hit and 610 for the repeat, with no time passed between them.
        EXPECT_EQ(WholeSeconds(bot->GetProcessor(T::HealthBoost)->Timer()), 1210);
    }
}

TEST_F(BotSyringes, DamageAndSizeOnABotComeBackWhenTheEffectEnds) {
    Make();
    MakeBot(100);
    bot->ApplyProcess(T::DamageBoost, 1, nullptr);
    EXPECT_FLOAT_EQ(aggression->AdditiveDamage, 1.5f);
    for (int i = 0; i < 4; ++i) bot->ApplyProcess(T::Increasing, 1, nullptr);
    EXPECT_NEAR(bot->transform().LocalScale().y, 1.69f, 1e-5f);
    bot->ApplyProcess(T::JumpBoost, 1, nullptr);
    // The jump boost counts as a running effect on a bot too, next to damage and size.
    EXPECT_EQ(bot->ProcessorCount(), 3u);
    // Just past 600 s, which ends the damage and jump effects. The coarser steps keep these long
    // waits cheap.
    tw.StepSeconds(601, 0.25f);
    EXPECT_FLOAT_EQ(aggression->AdditiveDamage, 1.0f);
    EXPECT_EQ(bot->ProcessorCount(), 1u);  // the size effect runs 2400 s
    // 601 + 1800 = 2401, one second past the four size doses of 600 each.
    tw.StepSeconds(1800, 0.5f);
    EXPECT_EQ(bot->transform().LocalScale(), eng::Vec3One);
    EXPECT_EQ(bot->ProcessorCount(), 0u);
}

// ---- darts ----

using eng::Vector3;

// Adds physics, the pool and a bot with one limb to the player fixture, so that darts can be
// launched, stuck and returned.
class Darts : public Syringes {
protected:
    Darts() {
        tw.engine().AddModule<eng::PhysicsModule>();
        tw.engine().AddModule<eng::PoolModule>();
    }
    eng::GameObject* dartTemplate = nullptr;
    eng::Collider* limb = nullptr;
    BotSyringeApplier* bot = nullptr;
    Health* botHealth = nullptr;

    // Runs after the constructor, so the physics and pool modules are in place before any scene
    // with bodies is loaded.
    void SetUp() override {
        Make();
        // The limb's body is kinematic and without gravity, so it stays with the bot and moves
        // when the bot is moved.
        tw.LoadSceneText(R"({"objects":[{"id":"bot","name":"Bot","position":[0,0,5],"components":[
            {"type":"Health","HP":100},{"type":"BotRagdoll"},
            {"type":"BotSyringeApplier","_health":{"ref":"bot","component":"Health"}}],
            "children":[{"id":"limb","name":"Limb","position":[0,1,0],"components":[
              {"type":"Rigidbody","isKinematic":true,"useGravity":false},{"type":"BoxCollider"},
              {"type":"BotRagdollPart","_rigidbody":{"ref":"limb","component":"Rigidbody"},
               "_collider":{"ref":"limb","component":"BoxCollider"}}]}]}]})",
                         "dartbot.json");
        dartTemplate = tw.world().LoadTemplate("templates/SyringeDart.json");
        limb = tw.FindInScene("Limb")->GetComponent<eng::Collider>();
        bot = tw.FindInScene("Bot")->GetComponent<BotSyringeApplier>();
        botHealth = tw.FindInScene("Bot")->GetComponent<Health>();
        tw.Step(2);  // the ragdoll takes up its limbs
    }
    // A dart launched from beside the limb, then struck into it.
    SyringeProjectile* Strike(Vector3 from) {
        auto* d = eng::ObjectPool::Take(dartTemplate, from, eng::QuatIdentity())->GetComponent<SyringeProjectile>();
        d->SetType(T::HealthBoost);
        // The speed is next to nothing because the contact is not left to physics: the collision
        // is built below and handed to the dart directly, naming the limb it struck.
        d->Launch({0, 0, 1}, 0.01f);
        eng::Collision c;
        c.collider = limb;
        c.gameObject = &limb->gameObject();
        d->OnCollisionEnter(c);
        return d;
    }
    int FreeDarts() const { return eng::ObjectPool::FreeCount(dartTemplate); }
};
TEST_F(Darts, ADartThatHitsNothingGoesBackToThePoolTwoSecondsAfterItsLaunch) {
    // Starts behind and above the bot and flies towards -Z, away from it, so that only the time
    // limit can end the flight.
    auto* d = eng::ObjectPool::Take(dartTemplate, {0, 10, -20}, eng::QuatIdentity())->GetComponent<SyringeProjectile>();
    d->Launch({0, 0, -1}, 5);
    tw.StepSeconds(1.9f);
    EXPECT_TRUE(d->gameObject().ActiveSelf());
    tw.StepSeconds(0.2f);
    EXPECT_FALSE(d->gameObject().ActiveSelf());
    EXPECT_EQ(FreeDarts(), 1);
}

TEST_F(Darts, EveryDartOfAKindRidesItsLimbUntilTheEffectEndsAndThenFallsAndGoesBack) {
    SyringeProjectile* first = Strike({0.2f, 1, 4.4f});
    SyringeProjectile* second = Strike({-0.2f, 1, 4.4f});
    EXPECT_TRUE(first->IsStuck());
    EXPECT_TRUE(second->IsStuck());
    // Two darts have struck, and the total is still 100 * 1.5: the second hit extends the effect
    // and does not raise it to 225.
    EXPECT_EQ(botHealth->TotalHP, 150);
    // Both darts hang on the one processor of their kind, which is how its end can release them
    // together.
    ASSERT_EQ(bot->GetProcessor(T::HealthBoost)->ConnectedCount(), 2u);
    // They ride the limb as it moves.
    tw.FindInScene("Bot")->transform().SetPosition({3, 0, 5});
    tw.StepSeconds(3);  // past the flight's 2 s: stuck darts stay
    // The dart went in at x = 0.2 and the bot moved by 3, giving 3.2: it keeps its offset from the
    // limb.
    EXPECT_NEAR(first->transform().Position().x, 3.2f, 1e-3f);
    EXPECT_EQ(FreeDarts(), 0);
    bot->GetProcessor(T::HealthBoost)->Exit();
    EXPECT_FALSE(first->IsStuck());
    EXPECT_FALSE(second->IsStuck());
    // A released dart gets the same two seconds to fall before the pool takes it back.
    tw.StepSeconds(2.1f);
    EXPECT_EQ(FreeDarts(), 2);
}

TEST_F(Darts, DartsInABotThatIsDestroyedFallOffAndGoBackToThePool) {
    SyringeProjectile* first = Strike({0.2f, 1, 4.4f});
    SyringeProjectile* second = Strike({-0.2f, 1, 4.4f});
    // The handles turn null if the darts are destroyed, so the checks below do not have to read
    // through a dead pointer.
    eng::Ref<SyringeProjectile> a = first, b = second;
    // The darts are riding the bot's limb at this moment. They have to be let go before it is
    // destroyed, or the pool would lose them.
    tw.world().Destroy(tw.FindInScene("Bot"));
    tw.Step();
    ASSERT_TRUE(a) << "the dart went with the bot";
    ASSERT_TRUE(b);
    EXPECT_FALSE(a->IsStuck());
    tw.StepSeconds(2.1f);
    EXPECT_EQ(FreeDarts(), 2);
    // Taken again, a dart flies afresh and sticks again.
    auto* again = eng::ObjectPool::Take(dartTemplate, {0, 0, 0}, eng::QuatIdentity())->GetComponent<SyringeProjectile>();
    again->Launch({0, 0, 1}, 1);
    // A reused dart must have forgotten its last hit, or it would be spent before it flies.
    EXPECT_FALSE(again->IsUsed());
}

TEST_F(Darts, TheGunFiresOncePerShotDelayAndNotWithoutEnoughStock) {
    manager->AddSyringe(T::DamageBoost, 5);
    manager->SelectSyringe(T::DamageBoost);
    manager->ChangeSyringeLevel(T::DamageBoost);  // level 2: two doses a shot
    eng::GameObject* o = tw.Create("Gun");
    o->transform().SetPosition({0, 1, -10});
    auto* gun = o->AddComponent<SyringeGun>();
    gun->_projectile = dartTemplate->GetComponent<SyringeProjectile>();
    gun->_shotDelay = 0.5f;
    // Counts the darts in flight; the inactive template is not among them, as the counts below
    // show.
    auto active = [&] {
        std::vector<SyringeProjectile*> all;
        tw.world().FindObjectsOfType(all);
        return static_cast<int>(all.size());
    };
    tw.Step();
    gun->HitStart();
    // Twenty frames are about 0.33 s, still inside the 0.5 s delay, so the press alone has fired
    // and paid 5 - 2 = 3.
    for (int i = 0; i < 20; ++i) {  // held for 20 frames: a third of a second
        tw.Step();
        gun->HitHold();
    }
    EXPECT_EQ(active(), 1);
    EXPECT_EQ(manager->GetSyringeCount(T::DamageBoost), 3);
    // About 0.63 s since the press, so the gate is open and the hold fires the second dart,
    // leaving 3 - 2 = 1.
    tw.StepSeconds(0.3f);
    gun->HitHold();
    EXPECT_EQ(active(), 2);
    EXPECT_EQ(manager->GetSyringeCount(T::DamageBoost), 1);
    // Long enough for the delay to be over again, so that the stock alone can be what stops the
    // next shot.
    tw.StepSeconds(0.6f);
    gun->HitHold();  // one dose left, the level costs two: no shot, nothing charged
    EXPECT_EQ(manager->GetSyringeCount(T::DamageBoost), 1);
    // An upper bound is enough here: what must not appear is a third dart, whether or not the
    // first two are still flying.
    EXPECT_LE(active(), 2);
}

// The number shown is one more than the size of the level, so 1 reads x2 and 3 reads x4. A
// negative level changes the word to Decreasing and leaves the number positive.
TEST(SyringeCards, TheCardsNameLineShowsTheStrength) {
    struct Case {
        T type;
        int level;
        const char* text;
    } cases[] = {{T::HealthBoost, 1, "Health: x2"},   {T::DamageBoost, 3, "Damage: x4"},
                 {T::JumpBoost, 2, "Jump: x3"},       {T::Increasing, 1, "Increasing: x2"},
                 {T::Increasing, -1, "Decreasing: x2"}};
    for (const Case& c : cases) EXPECT_EQ(SelectSyringe::NameText(c.type, c.level), c.text);
}

}  // namespace
