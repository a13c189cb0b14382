// A humanoid bot's gun: what each weapon deals and how fast it fires, which shots are dropped,
// the blood, the shotgun's scatter, the javelin and the grenade, the weapon draw and the tracers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/feedback/FeedbackModule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolModule.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "game/arsenal/AbstractHitscan.h"
#include "game/arsenal/PhysicalProjectile.h"
#include "game/arsenal/TweenProjectile.h"
#include "game/bots/BotAggression.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotWeapons.h"
#include "game/bots/ShootTracer.h"
#include "game/core/damage/DespawnOnParticleStop.h"
#include "game/core/damage/Explosible.h"
#include "tests/support/TestWorld.h"

using eng::Vector3;
using WeaponType = BotWeapons::WeaponType;

namespace {

// The timing checks sample the game once a frame, so this is the unit of their slack: an event can
// be seen up to about one frame late.
constexpr float kFrame = 1.0f / 60.0f;

// An engine with physics, pools, tweens, feedbacks and particles.
struct WorldRig {
    // The number seeds the random draws, which keeps the shotgun scatter and the grenade speeds
    // the same on each run.
    testing_support::TestWorld tw{11};
    // The pools are static and outlive a world, so they are emptied before the modules go in and
    // again on destruction. Otherwise one test could take an object made in the world of another.
    WorldRig() {
        eng::ObjectPool::Clear();
        tw.engine().AddModule<eng::PhysicsModule>();
        tw.engine().AddModule<eng::RenderModule>();
        tw.engine().AddModule<eng::TweenModule>();
        tw.engine().AddModule<eng::PoolModule>();
        tw.engine().AddModule<eng::FeedbackModule>();
    }
    ~WorldRig() { eng::ObjectPool::Clear(); }
    // Counts the objects of a type that the world finds. The checks rely on pooled objects not
    // being found, so a count of 0 means each one went back.
    template <class T>
    int Live() {
        std::vector<T*> v;
        tw.world().FindObjectsOfType(v);
        return static_cast<int>(v.size());
    }
};

// A bot at the origin facing +Z whose muzzle is 1 m up and half a metre ahead, and a target
// with 1000 hit points 10 m ahead. The bot's one weapon model has a hitscan for muzzle effects;
// each check sets the weapon type it fires.
struct GunRig : WorldRig {
    BotAggression* agg = nullptr;
    BotWeapons* weapons = nullptr;
    BotHealth* botHealth = nullptr;
    eng::GameObject* target = nullptr;
    Health* targetHealth = nullptr;
    int muzzleEffects = 0;

    // Both arguments are spliced into the middle of JSON arrays, after the target and after the
    // laser. A non-empty one must therefore start with a comma, as Block's result does; an empty
    // one leaves the text valid. With a single model the draw can only give index 0, so the
    // hitscan is there for the listener below.
    void Make(const std::string& extraObjects = "", const std::string& botChildren = "") {
        tw.LoadSceneText(R"({"objects":[
          {"id":"bot","name":"Bot","components":[
            {"type":"BotWeapons","_weapons":[{"ref":"model"}]},
            {"type":"BotHealth","HP":100},
            {"type":"BotAggression",
             "_gunPosition":{"ref":"muzzle"},"_aim":{"ref":"muzzle"},
             "_shootLayers":785,
             "_weapon":{"ref":"bot","component":"BotWeapons"},
             "_bloodFXPrefab":{"template":"templates/BloodFX.json"},
             "_bulletTracerPrefab":{"template":"templates/ShootTracer.json","component":"ShootTracer"},
             "_javelinProjectile":{"template":"templates/Javelin.json","component":"TweenProjectile"},
             "_granade":{"template":"templates/Grenade.json","component":"PhysicalProjectile"},
             "_laser":{"ref":"laser","component":"LaserProjectileVFX"}}],
           "children":[
            {"id":"muzzle","name":"Muzzle","position":[0,1,0.5]},
            {"id":"model","name":"Model","components":[{"type":"AbstractHitscan","AimTransform":{"ref":"muzzle"}}]},
            {"id":"laser","name":"Laser","components":[{"type":"LineRenderer"},
              {"type":"LaserProjectileVFX","_lasers":[{"ref":"laser","component":"LineRenderer"}]}]})" +
                         botChildren + R"(]},
          {"id":"target","name":"Target","position":[0,1,10],"components":[{"type":"Health","HP":1000},{"type":"BoxCollider"}]})" +
                         extraObjects + "]}");
        agg = tw.FindInScene("Bot")->GetComponent<BotAggression>();
        weapons = agg->GetComponent<BotWeapons>();
        botHealth = agg->GetComponent<BotHealth>();
        target = tw.FindInScene("Target");
        targetHealth = target->GetComponent<Health>();
        agg->Target = &target->transform();
        // Counts muzzle effects apart from damage and tracers, so a check can tell a shot dropped
        // before the effects from one dropped after them.
        weapons->HitscanWeapon()->OnShoot.Add(this, [this](Vector3, eng::Quaternion) { ++muzzleEffects; });
    }
    // Sets the type directly and leaves the drawn model alone, then shoots at once without the
    // preparation that PrepareToShoot goes through.
    void Fire(WeaponType type, float additive = 1) {
        weapons->Type_ = type;
        agg->AdditiveDamage = additive;
        agg->Shoot();
    }
    // Holds only while the target's full health is 1000. The blood test lowers the total to 46 and
    // so reads HP itself.
    int Taken() const { return 1000 - targetHealth->HP; }
    std::vector<ShootTracer*> Tracers() {
        std::vector<ShootTracer*> v;
        tw.world().FindObjectsOfType(v);
        return v;
    }
    // Puts a box on the line of fire, at x 0 and y 1 like the muzzle and the target. With the
    // muzzle at z 0.5 and the target at z 10, a z of 5 lies between them and a z of 12 behind the
    // target.
    static std::string Block(const std::string& name, float z, int layer, bool trigger = false) {
        return R"(,{"name":")" + name + R"(","layer":)" + std::to_string(layer) + R"(,"position":[0,1,)" + std::to_string(z) +
               R"(],"components":[{"type":"BoxCollider","isTrigger":)" + (trigger ? "true" : "false") + "}]}";
    }
};

// The rig is kept apart from the fixture so that the table test further down can build a new one
// for each case.
struct Gun : ::testing::Test, GunRig {};

TEST_F(Gun, EachHitscanWeaponDealsItsDamageTimesTheMultiplierRoundedHalfToEven) {
    Make();
    struct Case {
        WeaponType type;
        float additive;
        int damage;
        int tracers;
    };
    const Case cases[] = {
        {WeaponType::AK, 1, 45, 1},          {WeaponType::Deagle, 1, 45, 1},   {WeaponType::EsIdlearm, 1, 100, 0},
        {WeaponType::Shotgun, 1, 120, 6},    {WeaponType::AK, 1.5f, 68, 1},    {WeaponType::Deagle, 1.5f, 68, 1},
        {WeaponType::EsIdlearm, 1.5f, 150, 0}, {WeaponType::Shotgun, 1.5f, 180, 6},
        {WeaponType::AK, 2.5f, 112, 1},  // 112.5: the even neighbour is below
    };
    for (const Case& c : cases) {
        // Refills the target so that Taken gives this case's damage alone; the cases together deal
        // more than a few shots' worth, and a dead target would spoil the rest.
        targetHealth->ResetHP();
        // 200 frames are about 3.3 s, longer than the 2 s a tracer can live.
        tw.Step(200);  // the last case's tracers are gone
        ASSERT_EQ(Tracers().size(), 0u);
        Fire(c.type, c.additive);
        EXPECT_EQ(Taken(), c.damage) << static_cast<int>(c.type) << " x" << c.additive;
        // The static formula must agree with the damage that a real shot took from the target.
        EXPECT_EQ(BotAggression::HitDamage(c.type, c.additive), c.damage);
        EXPECT_EQ(static_cast<int>(Tracers().size()), c.tracers) << static_cast<int>(c.type);
    }
    // One effect per shot, whatever the number of tracers: the shotgun's six count once, and the
    // weapon without tracers counts too.
    EXPECT_EQ(muzzleEffects, static_cast<int>(std::size(cases)));
}

TEST_F(Gun, TheLaserRunsFromTheMuzzleToTheTarget) {
    Make();
    auto* beam = tw.FindInScene("Laser")->GetComponent<eng::LineRenderer>();
    Fire(WeaponType::EsIdlearm);
    ASSERT_TRUE(beam->Enabled());
    EXPECT_LT(eng::Distance(beam->GetPosition(0), Vector3{0, 1, 0.5f}), 1e-4f);
    // The beam ends at the target's position, z 10, not on its near face at z 9.5 where the blood
    // appears.
    EXPECT_LT(eng::Distance(beam->GetPosition(1), Vector3{0, 1, 10}), 1e-4f);
    // Eight frames are about 0.13 s, so the beam must be a short flash.
    tw.Step(8);
    EXPECT_FALSE(beam->Enabled()) << "the beam stayed on";
}

TEST_F(Gun, AShotgunBlastShowsSixScatteredTracersButDealsItsDamageOnce) {
    Make();
    Fire(WeaponType::Shotgun);
    EXPECT_EQ(Taken(), 120);
    const auto tracers = Tracers();
    ASSERT_EQ(tracers.size(), 6u);
    float spread = 0;
    for (ShootTracer* t : tracers) {
        const Vector3 off = t->Target() - Vector3{0, 1, 10};
        // The scatter is bounded on each axis separately, so the pellets lie in a cube reaching
        // 0.6 m either way from the target's position and a corner may be further off than 0.6 m.
        EXPECT_LE(std::max({std::abs(off.x), std::abs(off.y), std::abs(off.z)}), 0.6f + 1e-5f);
        // Measures from the first pellet. If all six shared one end point the spread would stay 0,
        // even if that point were off the target.
        spread = std::max(spread, eng::Distance(t->Target(), tracers[0]->Target()));
        // No frame has run since the shot, so a tracer must still be where it was taken from the
        // pool.
        EXPECT_LT(eng::Distance(t->transform().Position(), Vector3{0, 1, 0.5f}), 1e-4f) << "not taken at the muzzle";
    }
    EXPECT_GT(spread, 0.1f) << "the pellets were not scattered";
}

TEST(BotShots, ShotsThatCannotReachAreDroppedBeforeOrAfterTheMuzzleEffects) {
    struct Case {
        const char* what;
        std::string scene;
        bool noTarget, targetWithoutCollider;
        int effects, tracers, damage;
    };
    // Only a missing target stops the shot before the muzzle effects; what the ray meets is judged
    // after them. Read as a bit mask, the 785 of _shootLayers has bits 0, 4, 8 and 9 set, so layer
    // 11 is passed through. Layer 4 cancels the shot even as a trigger, while a trigger on layer 0
    // is ignored. A solid box on layer 0 still gets a tracer, though the target takes nothing.
    const Case cases[] = {
        {"no target", "", true, false, 0, 0, 0},
        {"cover on layer 4 first", GunRig::Block("Cover", 5, 4), false, false, 1, 0, 0},
        {"nothing to hit", "", false, true, 1, 0, 0},
        {"a wall takes it", GunRig::Block("Wall", 5, 0), false, false, 1, 1, 0},
        {"layers it cannot hit", GunRig::Block("Play area", 5, 11), false, false, 1, 1, 45},
        {"a trigger volume lets it through", GunRig::Block("Pickup zone", 5, 0, true), false, false, 1, 1, 45},
        {"a trigger on layer 4 cancels it", GunRig::Block("Shield", 5, 4, true), false, false, 1, 0, 0},
        {"cover behind the target is never reached", GunRig::Block("Cover", 12, 4), false, false, 1, 1, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig per case keeps one case's box, tracers and counts out of the next.
        GunRig r;
        r.Make(c.scene);
        // This has to follow Make, which sets the target itself.
        if (c.noTarget) r.agg->Target = nullptr;
        // The bot still has something to aim at, but the ray finds nothing along its way, so
        // neither tracer nor damage follows.
        if (c.targetWithoutCollider) r.target->GetComponent<eng::BoxCollider>()->SetEnabled(false);
        r.Fire(WeaponType::AK);
        EXPECT_FALSE(r.agg->IsShootPrepared());
        EXPECT_EQ(r.muzzleEffects, c.effects);
        EXPECT_EQ(static_cast<int>(r.Tracers().size()), c.tracers);
        EXPECT_EQ(r.Taken(), c.damage);
    }
}

TEST_F(Gun, TheBotsOwnBodyNeverStopsItsLineOfFire) {
    // A limb right in front of the muzzle, as when the arm is swung across.
    Make("", R"(,{"name":"Arm","position":[0,1,1],"scale":[0.4,0.4,0.4],"components":[{"type":"BoxCollider"}]})");
    // The arm is 0.4 m deep around z 1, so it begins at z 0.8, ahead of the muzzle at z 0.5. The
    // ray starts outside it and would meet it before the target if the bot's own colliders
    // counted.
    Fire(WeaponType::Deagle);
    EXPECT_EQ(Taken(), 45);
    EXPECT_EQ(botHealth->HP, 100) << "the bot shot itself";
}

TEST_F(Gun, BloodShowsWhereAHitLeavesTheTargetAliveAndNotOnAKillingHit) {
    Make();
    // With 46 points the first shot of 45 leaves exactly 1 and the second kills. The refill comes
    // after the new total so that HP starts from 46.
    targetHealth->SetTotalHP(46);
    targetHealth->ResetHP();
    Fire(WeaponType::AK);
    ASSERT_EQ(targetHealth->HP, 1);
    EXPECT_EQ(Live<DespawnOnParticleStop>(), 1);
    std::vector<DespawnOnParticleStop*> blood;
    tw.world().FindObjectsOfType(blood);
    ASSERT_EQ(blood.size(), 1u);
    // The target is a 1 m box centred at z 10, so a ray along +Z enters it at z 9.5.
    EXPECT_LT(eng::Distance(blood[0]->transform().Position(), Vector3{0, 1, 9.5f}), 1e-3f) << "not at the hit point";
    // A second is enough for the particles to stop. The count has to be back at 0 here, or the
    // first hit's blood would be mistaken for blood on the killing hit.
    tw.Step(60);
    EXPECT_EQ(Live<DespawnOnParticleStop>(), 0) << "the blood never went back to the pool";
    Fire(WeaponType::AK);
    EXPECT_TRUE(targetHealth->IsDead);
    EXPECT_EQ(Live<DespawnOnParticleStop>(), 0) << "blood on a killing hit";
}

TEST_F(Gun, TheRocketLauncherDivesAJavelinOntoTheTargetCreditedToTheBot) {
    Make();
    Fire(WeaponType::RocketLauncher);
    EXPECT_EQ(Taken(), 0) << "no direct damage";
    EXPECT_EQ(Tracers().size(), 0u);
    std::vector<TweenProjectile*> javelins;
    tw.world().FindObjectsOfType(javelins);
    ASSERT_EQ(javelins.size(), 1u);
    // The owner travels with the javelin, so the blast can later name the bot as the source of the
    // damage.
    EXPECT_EQ(javelins[0]->GetComponent<Explosible>()->Owner.Get(), botHealth);
    // The wait below is capped at 3 s so that a javelin that never lands fails the check instead
    // of hanging the test. From rest, a fall of s metres at a takes sqrt(2s/a): sqrt(0.19) is
    // about 0.44 s, which with the hang makes about 0.74 s.
    const double start = eng::Time::GameTime();
    while (Taken() == 0 && eng::Time::GameTime() - start < 3) tw.Step();
    // Hangs 0.3 s, then falls 9.5 m at 100 m/s².
    EXPECT_NEAR(eng::Time::GameTime() - start, 0.3 + std::sqrt(2 * 9.5 / 100), 0.05);
    EXPECT_GT(Taken(), 0);
    EXPECT_EQ(targetHealth->DamageSourceHealth.Get(), botHealth);
    EXPECT_EQ(botHealth->HP, 100);
}

TEST_F(Gun, GrenadesLeaveTheMuzzleAlongItsForwardAtSevenToTwentyNineMetresASecond) {
    Make();
    float slowest = 1e9f, fastest = 0;
    // One shot would say little about a random speed, so 200 are sampled for the slowest and the
    // fastest.
    for (int i = 0; i < 200; ++i) {
        Fire(WeaponType::GrenadeLauncher);
        std::vector<PhysicalProjectile*> grenades;
        tw.world().FindObjectsOfType(grenades);
        ASSERT_EQ(grenades.size(), 1u);
        eng::Rigidbody* body = grenades[0]->Body.Get();
        // Read before any frame runs, so gravity has not yet bent the path and the direction is
        // exactly the muzzle's.
        const Vector3 v = body->Velocity();
        EXPECT_LT(eng::Angle(v, eng::Vec3Forward), 0.01f);
        EXPECT_LT(eng::Distance(body->Position(), Vector3{0, 1, 0.5f}), 1e-3f);
        slowest = std::min(slowest, eng::Magnitude(v));
        fastest = std::max(fastest, eng::Magnitude(v));
        // Handing the grenade back keeps the search at exactly one per round. The pool can then
        // give the same object out again, so its velocity has to be set anew with each shot.
        eng::ObjectPool::Return(&grenades[0]->gameObject());
    }
    EXPECT_EQ(Taken(), 0);
    EXPECT_GE(slowest, 7 - 1e-3f);
    EXPECT_LE(fastest, 29 + 1e-3f);
    // These two limits show that the speeds spread over the range; a constant speed would pass the
    // bounds above.
    EXPECT_LT(slowest, 11);
    EXPECT_GT(fastest, 24);
}

// The brain calls PrepareToShoot every frame the bot stands to shoot.
TEST_F(Gun, EachWeaponFiresAtItsOwnPace) {
    Make();
    agg->Target = nullptr;  // the cycle runs the same; nothing is hit
    EXPECT_FALSE(agg->InShootingPosition());
    tw.Step();  // a frame's time to prepare with
    // Each cycle is the half second between ready and fired, checked below, plus a pause of the
    // weapon's own: 1/60 s for the AK, 1 s for those at 1.5, and 1 / 0.35, about 2.86 s, for the
    // grenade launcher, which makes about 3.36 s in all.
    const struct {
        WeaponType type;
        double cycle;
    } cases[] = {{WeaponType::AK, 0.5 + 1.0 / 60},         {WeaponType::Shotgun, 1.5},
                 {WeaponType::RocketLauncher, 1.5},        {WeaponType::EsIdlearm, 1.5},
                 {WeaponType::Deagle, 1.5},                {WeaponType::GrenadeLauncher, 0.5 + 1 / 0.35}};
    for (const auto& c : cases) {
        weapons->Type_ = c.type;
        std::vector<double> ready, fired;
        // The listener holds references to this round's local vectors, so it must be removed
        // before the round ends.
        agg->OnShootPreparing.Add(this, [&] { ready.push_back(eng::Time::GameTime()); });
        bool was = false;
        // 720 frames are 12 s. The slowest cycle of about 3.36 s fits in three times, which gives
        // the three ready times asserted below.
        for (int f = 0; f < 60 * 12; ++f) {
            agg->PrepareToShoot();
            EXPECT_TRUE(agg->InShootingPosition());
            tw.Step();
            // Without a target there are no muzzle effects to listen for, so a shot is recognised
            // by the prepared flag falling between two frames.
            if (was && !agg->IsShootPrepared()) fired.push_back(eng::Time::GameTime());
            was = agg->IsShootPrepared();
        }
        agg->OnShootPreparing.Remove(this);
        ASSERT_GE(ready.size(), 3u);
        for (size_t i = 1; i < ready.size(); ++i)
            EXPECT_NEAR(ready[i] - ready[i - 1], c.cycle, 1.5 * kFrame) << static_cast<int>(c.type);
        ASSERT_GE(fired.size(), 2u);
        // The first entries of both lists belong to the same shot, because each round starts with
        // nothing prepared.
        EXPECT_NEAR(fired[0] - ready[0], 0.5, 1.5 * kFrame) << "the shot is 0.5 s after it is ready";
        // Let the last shot go before the next weapon.
        tw.Step(40);
        // The 40 frames are about 0.67 s, longer than the half second a prepared shot waits. A
        // shot left over would give the next weapon a false first entry.
        EXPECT_FALSE(agg->IsShootPrepared());
    }
}

// ---- the weapon draw ----

TEST(BotWeaponDraw, TheGrenadeLauncherIsDrawnTwiceOverSoItComesUpWithChanceOneInNSquared) {
    testing_support::TestWorld tw{5};
    std::array<int, 6> seen{};
    // Divisible by 36, so the expected counts are whole: 1000 for index 2 and 7000 for each of the
    // others.
    constexpr int kDraws = 36000;
    for (int i = 0; i < kDraws; ++i) {
        const int d = BotWeapons::Draw(6);
        ASSERT_GE(d, 0);
        ASSERT_LT(d, 6);
        ++seen[static_cast<size_t>(d)];
    }
    for (int i = 0; i < 6; ++i) {
        // A first draw of 2 is drawn again, once. Index 2 then needs both draws, 1/6 x 1/6 = 1/36,
        // while another index comes up at once or on the second draw: 1/6 + 1/36 = 7/36. The five
        // others and index 2 add up to 1.
        const double expected = kDraws * (i == 2 ? 1.0 / 36 : 7.0 / 36);
        EXPECT_NEAR(seen[static_cast<size_t>(i)], expected, 5 * std::sqrt(expected)) << "weapon " << i;
    }
    // With no weapons there is no index to give, hence -1. With one, drawing again can only give 0
    // once more.
    EXPECT_EQ(BotWeapons::Draw(0), -1);
    EXPECT_EQ(BotWeapons::Draw(1), 0);
}

TEST(BotWeaponDraw, OnlyTheDrawnModelIsShownAndOnlyAHitscanModelLendsItsMuzzleEffects) {
    std::array<int, 6> seen{};
    // The weapon is drawn as the scene loads, so each seed gets a world of its own and yields one
    // draw.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        testing_support::TestWorld tw{seed};
        std::string models, refs;
        for (int i = 0; i < 6; ++i) {
            // Models 1 and 2 are left bare, so both outcomes of the hitscan lookup occur among the
            // draws.
            const bool hitscan = i == 0 || i >= 3;
            models += std::string(i ? "," : "") + R"({"id":"m)" + std::to_string(i) + R"(","name":"m)" + std::to_string(i) +
                      R"(","components":[)" + (hitscan ? R"({"type":"AbstractHitscan"})" : "") + "]}";
            refs += std::string(i ? "," : "") + R"({"ref":"m)" + std::to_string(i) + "\"}";
        }
        tw.LoadSceneText(R"({"objects":[{"name":"Bot","components":[{"type":"BotWeapons","_weapons":[)" + refs +
                         R"(]}],"children":[)" + models + "]}]}");
        auto* w = tw.FindInScene("Bot")->GetComponent<BotWeapons>();
        const int type = static_cast<int>(w->Type_);
        ++seen[static_cast<size_t>(type)];
        int shown = 0;
        for (int i = 0; i < 6; ++i) {
            eng::GameObject* m = tw.FindInScene("m" + std::to_string(i));
            shown += m->ActiveSelf();
            EXPECT_EQ(m->ActiveSelf(), i == type);
        }
        EXPECT_EQ(shown, 1);
        ASSERT_TRUE(w->CurrentWeapon());
        EXPECT_EQ(w->CurrentWeapon()->Name(), "m" + std::to_string(type));
        EXPECT_EQ(w->HitscanWeapon() != nullptr, type == 0 || type >= 3) << type;
        w->Shoot();  // with or without a hitscan: no crash
    }
    // Five of the six are enough because index 2 comes up once in 36 draws: 60 worlds miss it with
    // a chance of about 18 percent.
    EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](int n) { return n > 0; }), 5) << "the draw is stuck";
}

TEST(BotWeaponDraw, ABotWithNoModelsCarriesNoGunAndItsShotsAreHarmless) {
    testing_support::TestWorld tw{2};
    tw.LoadSceneText(R"({"objects":[{"name":"Bot","components":[{"type":"BotWeapons"},{"type":"BotAggression"}]}]})");
    auto* w = tw.FindInScene("Bot")->GetComponent<BotWeapons>();
    EXPECT_EQ(w->CurrentWeapon(), nullptr);
    EXPECT_EQ(w->HitscanWeapon(), nullptr);
    auto* a = w->GetComponent<BotAggression>();
    // The bot aims at itself, so a target is set and the shots are not dropped for want of one.
    a->Target = &w->transform();
    for (int i = 0; i < 100; ++i) {
        a->PrepareToShoot();
        tw.Step();
    }
    EXPECT_FALSE(a->IsShootPrepared() && a->PrepareGunTime() > 0);
}

// ---- tracers ----

struct Tracer : ::testing::Test, WorldRig {
    eng::GameObject* tmpl = nullptr;
    // The template is kept because the pool's free count is asked for by it at the end.
    Tracer() { tmpl = tw.world().LoadTemplate("templates/ShootTracer.json"); }
    // Seconds from Init until the tracer is back in the pool, and how far it flew.
    std::pair<float, float> Fly(float length) {
        const Vector3 from{1, 2, 3};
        // A slanted direction makes all three axes count. A length of 0 puts the end on the start,
        // the case with nowhere to go.
        const Vector3 to = from + eng::Normalized(Vector3{1, 0.5f, 2}) * length;
        ShootTracer* t = eng::ObjectPool::Take(tmpl->GetComponent<ShootTracer>(), from, eng::QuatIdentity());
        auto* line = t->GetComponent<eng::LineRenderer>();
        EXPECT_TRUE(line->Enabled());
        t->Init(to);
        int frames = 0;
        float flown = 0;
        // The tracer switches itself off when it returns to the pool. The cap of 600 frames, 10 s,
        // ends the loop if it never does.
        while (t->gameObject().ActiveSelf() && frames < 600) {
            // Taken before the step, so the last value is the last position seen in flight and not
            // one from after the return.
            flown = eng::Distance(from, t->transform().Position());
            // The streak trails the head and never reaches back past the start.
            EXPECT_LE(eng::Distance(line->GetPosition(0), from), eng::Distance(line->GetPosition(1), from) + 1e-3f);
            EXPECT_LT(eng::Distance(line->GetPosition(1), t->transform().Position()), 1e-4f);
            tw.Step();
            ++frames;
        }
        EXPECT_FALSE(line->Enabled()) << "the line stayed on in the pool";
        return {frames * kFrame, flown};
    }
};

TEST_F(Tracer, CoversItsPathInATwentiethOfASecondOvershootsByThreeAndLivesAtMostTwoSeconds) {
    // The speed is 20 times the path length, so a path takes 1/20 s whatever its length and the 3
    // m of overshoot come on top. For 0.5 m that is 3.5 m at 10 m/s, 0.35 s; for 0.05 m the speed
    // is just 1 m/s.
    const struct {
        float length;
        float life;
    } cases[] = {
        {10, 13.0f / 200},     // (10 + 3) / (20 × 10)
        {100, 103.0f / 2000},  // long shots are as quick
        {0.5f, 3.5f / 10},     // short ones crawl through the overshoot
        {0.05f, 2},            // would take 3.05 s: the 2 s return comes first
        {0, 2},                // nowhere to go
    };
    for (const auto& c : cases) {
        const auto [life, flown] = Fly(c.length);
        EXPECT_NEAR(life, c.life, 1.01f * kFrame) << c.length;
        if (c.life < 2) {
            EXPECT_LE(flown, c.length + 3 + 1e-3f) << c.length;
        }
    }
    // Each flight ends before the next begins, so the pool can serve all five with the same
    // object.
    EXPECT_EQ(eng::ObjectPool::FreeCount(tmpl), 1) << "one tracer, reused";
}

}  // namespace
