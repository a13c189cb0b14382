// The yard's bots as the player meets them with a gun: left alone they never fire; one the
// player hurts fires back with the gun it carries, and each hit costs the player what that gun
// deals; a rocket bot's javelin dives onto the player and the blast is the bot's.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/LineRenderer.h"
#include "game/arsenal/TweenProjectile.h"
#include "game/bots/BotAggression.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotMovement.h"
#include "game/bots/BotStates.h"
#include "game/bots/BotWeapons.h"
#include "game/bots/ShootTracer.h"
#include "game/player/WeaponController.h"
#include "tests/play/PlaySession.h"

using eng::Vector3;
using WeaponType = BotWeapons::WeaponType;

namespace {

bool Hitscan(WeaponType t) { return BotAggression::HitDamage(t, 1) > 0; }

struct BotShooting : ::testing::Test {
    play::PlaySession s;
    std::vector<BotBehaviour*> bots;

    void SetUp() override {
        s.world().world().FindObjectsOfType(bots);
        ASSERT_EQ(bots.size(), 5u);
        // The walking boss hunts the player after its countdown; these checks are about the bots.
        if (eng::GameObject* boss = s.world().FindInScene("BossActivator")) boss->SetActive(false);
        s.Frames(2);
    }
    static WeaponType Weapon(BotBehaviour* b) { return b->GetComponent<BotWeapons>()->Type_; }
    // Behind the start, where no prop stands in the line of fire.
    BotBehaviour* Place(BotBehaviour* bot) {
        bot->GetComponent<BotMovement>()->Warp(s.Position() + Vector3{0, 0, -8});
        s.Frames(2);
        return bot;
    }
    // As the player's shot does: a hit reported as the player's.
    void Provoke(BotBehaviour* bot) {
        auto* h = bot->GetComponent<BotHealth>();
        h->ApplyDamage(1);
        h->SetDamageSource(DamageSource::Player, s.Position());
    }
    template <class T>
    int Live() {
        std::vector<T*> v;
        s.world().world().FindObjectsOfType(v);
        return static_cast<int>(v.size());
    }
};

TEST_F(BotShooting, LeftAloneNoBotFiresAtThePlayer) {
    int shotsSeen = 0;
    s.Seconds(60, [&] {
        shotsSeen += Live<ShootTracer>() + Live<TweenProjectile>();
        ASSERT_EQ(s.Hp(), 100) << "a bot shot a player who left it alone";
    });
    EXPECT_EQ(shotsSeen, 0);
    for (BotBehaviour* b : bots) EXPECT_FALSE(b->GetComponent<BotAggression>()->Target);
}

TEST_F(BotShooting, ABotThePlayerHurtsFiresBackAndEachHitCostsWhatItsGunDeals) {
    BotBehaviour* bot = nullptr;
    for (BotBehaviour* b : bots)
        if (!bot && Hitscan(Weapon(b))) bot = b;
    ASSERT_TRUE(bot) << "no bot of the yard drew a hitscan gun";
    const WeaponType type = Weapon(bot);
    const int perHit = BotAggression::HitDamage(type, 1);
    Place(bot);
    Provoke(bot);
    std::vector<int> drops;
    int last = s.Hp(), tracerFrames = 0, laserFrames = 0;
    auto* beam = bot->GetComponentInChildren<eng::LineRenderer>();  // the laser gun's, when it is drawn
    ASSERT_TRUE(s.Until(
        [&] {
            if (s.Hp() < last) drops.push_back(last - s.Hp());
            last = s.Hp();
            tracerFrames += Live<ShootTracer>() > 0;
            laserFrames += beam && beam->Enabled();
            return drops.size() >= 2 || s.Dead();
        },
        6))
        << "the bot never hit the player twice (weapon " << static_cast<int>(type) << ")";
    ASSERT_FALSE(drops.empty());
    for (int d : drops) EXPECT_EQ(d, perHit) << "weapon " << static_cast<int>(type);
    if (type == WeaponType::EsIdlearm) {
        EXPECT_GT(laserFrames, 0) << "no laser seen";
    } else {
        EXPECT_GT(tracerFrames, 0) << "no tracer seen";
    }
}

TEST_F(BotShooting, UnderADamageBoostAnAKBotHitsForSixtyEightAndStopsOnceThePlayerIsDown) {
    BotBehaviour* bot = Place(bots[2]);
    bot->GetComponent<BotWeapons>()->Type_ = WeaponType::AK;
    bot->GetComponent<BotAggression>()->AdditiveDamage = 1.5f;  // a level-1 damage syringe
    Provoke(bot);
    std::vector<int> hp{s.Hp()};
    ASSERT_TRUE(s.Until(
        [&] {
            if (s.Hp() != hp.back()) hp.push_back(s.Hp());
            return s.Dead();
        },
        4))
        << "the player outlived a boosted rifle";
    // 100 → 32 → dead: two rounds, each 0.52 s after the last.
    ASSERT_GE(hp.size(), 2u);
    EXPECT_EQ(hp[1], 32);
    // The player's death turns the bot neutral: no more shots.
    s.Seconds(0.7f);
    const int tracers = Live<ShootTracer>();
    s.Seconds(2, [&] { EXPECT_EQ(Live<ShootTracer>(), 0); });
    EXPECT_EQ(tracers, 0);
    EXPECT_FALSE(bot->GetComponent<BotAggression>()->IsShootPrepared());
}

TEST_F(BotShooting, ARocketBotsJavelinDivesOntoThePlayerAndTheBlastIsCreditedToTheBot) {
    BotBehaviour* bot = Place(bots[1]);
    bot->GetComponent<BotWeapons>()->Type_ = WeaponType::RocketLauncher;
    Provoke(bot);
    int javelinFrames = 0;
    ASSERT_TRUE(s.Until(
        [&] {
            javelinFrames += Live<TweenProjectile>() > 0;
            return s.Hp() < 100;
        },
        4))
        << "the javelin never hurt the player";
    EXPECT_GT(javelinFrames, 10) << "the javelin's flight was not seen";
    EXPECT_EQ(s.health->DamageSourceHealth.Get(), bot->GetComponent<BotHealth>());
    EXPECT_TRUE(bot->IsActive) << "its own blast broke the bot";
}

// The whole chain as played: the rifle's bullets hit a bot standing 7 m ahead, the bot turns on
// the player and its return fire takes the player's hit points.
TEST(BotShootingRifle, ABotShotWithTheRifleFiresBack) {
    play::PlaySession s([](eng::Json& j) {
        play::PlacePlayer(j, {-12, 0, 3});
        for (eng::Json& o : j["objects"]) {
            if (o.value("id", "") == "range") o["children"] = eng::Json::array();  // no crates in the way
            if (o.value("id", "") == "bots") o["children"][0]["position"] = eng::Json::array({-12, 0, 10});
        }
    });
    auto* bot = s.world().FindInScene("HumanoidBot")->GetComponent<BotBehaviour>();
    ASSERT_LT(eng::Distance(bot->transform().Position(), Vector3{-12, 0, 10}), 0.5f);
    bot->GetComponent<BotStates>()->Stop(States::Idle);  // it stands where it was put
    auto* slot = s.world().FindInScene("Player")->GetComponent<WeaponController>();
    slot->CreateAndChangeWeapon(s.world().world().LoadTemplate("templates/Rifle.json"), false);
    s.Frames(2);
    s.DragCamera({0, 24});  // the view on the bot's legs
    s.Hold(eng::input::Key::LeftCtrl);
    ASSERT_TRUE(s.Until([&] { return bot->GetComponent<BotStates>()->CurrentState == States::Aggressive; }, 2))
        << "the rifle never hit the bot";
    s.Release(eng::input::Key::LeftCtrl);
    const WeaponType type = bot->GetComponent<BotWeapons>()->Type_;
    const int hp0 = s.Hp();
    ASSERT_TRUE(s.Until([&] { return s.Hp() < hp0; }, 5)) << "the bot never hit back (weapon " << static_cast<int>(type) << ")";
    if (Hitscan(type)) {
        EXPECT_EQ(hp0 - s.Hp(), BotAggression::HitDamage(type, 1));
    }
}

// Every bot of the yard at the player for two minutes (the player does not fall): the tracers,
// blood, javelins and grenades all go back to their pools, nothing piles up, nothing breaks.
TEST_F(BotShooting, AYardFightOfTwoMinutesLeavesNoLitter) {
    s.health->SetInvul(true);
    for (BotBehaviour* b : bots) Provoke(b);
    std::vector<eng::Ref<BotBehaviour>> alive(bots.begin(), bots.end());
    const int errors = eng::Log::Errors();
    int shots = 0;
    for (BotBehaviour* b : bots) b->GetComponent<BotAggression>()->OnShootPreparing.Add(this, [&] { ++shots; });
    size_t objectsAt30 = 0, parkedAt30 = 0, mostObjectsAfter = 0;
    float t = 0;
    s.Seconds(120, [&] {
        t += play::kFrame;
        const size_t objects = s.world().world().LiveObjectCount();
        if (objectsAt30 == 0 && t >= 30) {
            objectsAt30 = objects;
            parkedAt30 = eng::ObjectPool::Count().parked;
        }
        if (t >= 30) mostObjectsAfter = std::max(mostObjectsAfter, objects);
    });
    EXPECT_GT(shots, 40) << "the bots hardly fired";
    EXPECT_EQ(eng::Log::Errors(), errors);
    EXPECT_LE(mostObjectsAfter, objectsAt30 + 60) << "objects pile up";
    EXPECT_LE(eng::ObjectPool::Count().parked, parkedAt30 + 30) << "the pools keep growing";
    EXPECT_EQ(eng::ObjectPool::Count().pendingReturns, static_cast<size_t>(Live<ShootTracer>()));
    for (auto& b : alive)
        if (b) b->GetComponent<BotAggression>()->OnShootPreparing.Remove(this);
}

}  // namespace
