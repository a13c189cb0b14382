// Instant-ray guns against boxes in front of a muzzle at the origin looking along +Z: damage and
// weak points, the shot gate, spread, the shotgun's fragments, pushes, tracers and bullet holes.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Decal.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/LineRenderer.h"
#include "game/arsenal/DamageScale.h"
#include "game/arsenal/DecalCast.h"
#include "game/arsenal/HitscanShotgun.h"
#include "game/arsenal/HitscanWeapon.h"
#include "game/arsenal/TracerProjectile.h"
#include "game/core/damage/Health.h"
#include "tests/game/arsenal/ArsenalFixture.h"

using eng::Vector3;

namespace {

// Fixture for the ray tests. Each test builds its own boxes and gun in the fixture's world, fires
// through HitStart, HitHold or Shoot, and reads the outcome from Health or from the weapon's
// events.
class Hitscan : public arsenal_test::ArsenalTest {
protected:
    // The projector's state is static and outlives a test's world, so it is reset at both ends to
    // keep one test's bullet holes out of the next test's LiveCount.
    Hitscan() { eng::DecalProjector::Reset(); }
    ~Hitscan() override { eng::DecalProjector::Reset(); }

    // A 2 m box 5 m ahead with a Health; `weak` puts a DamageScale on its collider.
    Health* Target(bool weak, float scale = 1.5f) {
        // Centred at z = 5 and 2 m deep, the box has its near face at z = 4, which is where a
        // straight ray must end.
        eng::GameObject* o = Box("Target", {0, 0, 5}, {2, 2, 2}, false);
        if (weak) o->AddComponent<DamageScale>()->Scale = scale;
        Health* h = o->AddComponent<Health>();
        tw.Step();
        return h;
    }
    int tracers = 0, hits = 0, shots = 0;
    // The counts add up over the whole test and are not reset between shots, so later checks
    // compare running totals.
    void Count(AbstractWeapon* w) {
        w->OnTracerCasted.Add(this, [this](Vector3, Vector3) { ++tracers; });
        w->OnHit.Add(this, [this](const eng::RaycastHit&) { ++hits; });
        w->OnShoot.Add(this, [this](Vector3, eng::Quaternion) { ++shots; });
    }
};

// One row of the damage table: `expected` is the health lost, and `crit` says which of the two
// damage events must be raised.
struct DamageCase {
    const char* name;
    bool weak;
    float scale;
    int damage;
    int expected;
    bool crit;
};

class HitscanDamage : public Hitscan, public ::testing::WithParamInterface<DamageCase> {};

// The loss is measured from TotalHP, so it relies on the target starting at full health. The two
// event counts show that a weak point raises the crit event instead of the plain one, not as well
// as it.
TEST_P(HitscanDamage, TakesTheDamageOfOneRayScaledOnAWeakPoint) {
    const DamageCase& c = GetParam();
    Health* target = Target(c.weak, c.scale);
    int crits = 0, plain = 0;
    target->OnCritDamagedPoint.Add(this, [&](Vector3, Vector3, eng::Transform*) { ++crits; });
    target->OnDamagedPoint.Add(this, [&](Vector3, Vector3, eng::Transform*) { ++plain; });
    auto* gun = Gun<HitscanWeapon>();
    gun->_damage = c.damage;
    gun->HitStart();
    EXPECT_EQ(target->TotalHP - target->HP, c.expected);
    EXPECT_EQ(crits, c.crit ? 1 : 0);
    EXPECT_EQ(plain, c.crit ? 0 : 1);
    EXPECT_EQ(target->DamageSourcePoint, Vector3(0, 0, 0)) << "credited from the muzzle";
}

// The weak rows pin down truncation: 45 * 1.5 = 67.5 gives 67 and 1 * 1.5 = 1.5 gives 1, where
// rounding would give 68 and 2.
INSTANTIATE_TEST_SUITE_P(Cases, HitscanDamage,
                         ::testing::Values(DamageCase{"plain", false, 1, 45, 45, false},
                                           DamageCase{"weak", true, 1.5f, 45, 67, true},
                                           DamageCase{"weakTruncates", true, 1.5f, 1, 1, true},
                                           DamageCase{"weakTwice", true, 2, 10, 20, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Hitscan, TheShotGateOpensOncePerDelayAndTheFirstShotFliesExactlyAlongTheAim) {
    Target(false);
    auto* gun = Gun<HitscanWeapon>();
    gun->_spread = 30;  // wide: held shots would scatter off the box
    gun->_shotDelay = 0.1f;
    Vector3 end{};
    // Tracers are counted here and not hits, because a held shot may scatter past the box and
    // still draws its tracer.
    gun->OnTracerCasted.Add(this, [&](Vector3, Vector3 to) { end = to; ++tracers; });
    gun->HitStart();
    EXPECT_EQ(tracers, 1);
    EXPECT_NEAR(end.x, 0, 1e-4f);
    EXPECT_NEAR(end.y, 0, 1e-4f);
    EXPECT_NEAR(end.z, 4, 1e-4f);
    // No time passes between these calls, so all five holds fall within the 0.1 s delay of the
    // press.
    for (int i = 0; i < 5; ++i) gun->HitHold();
    EXPECT_EQ(tracers, 1) << "the gate stays shut within the delay";
    tw.StepSeconds(0.11f);
    gun->HitHold();
    // The hold just before has fired and shut the gate again, so this one adds nothing and the
    // total is 2, not 3.
    gun->HitHold();
    EXPECT_EQ(tracers, 2);
}

TEST_F(Hitscan, AShotgunBlastShootsOnceAndCastsOneRayPerFragment) {
    Health* target = Target(false);
    auto* gun = Gun<HitscanShotgun>();
    gun->_damage = 7;
    Count(gun);
    gun->HitStart();
    EXPECT_EQ(shots, 1);
    // Five fragments give five tracers and five hits but a single OnShoot. Each fragment deals the
    // full damage, 5 * 7 = 35; it is not split between them.
    EXPECT_EQ(tracers, 5);
    EXPECT_EQ(hits, 5);
    EXPECT_EQ(target->TotalHP - target->HP, 35);
    gun->HitHold();
    EXPECT_EQ(shots, 1) << "held within its delay";
}

TEST_F(Hitscan, AMissDrawsATracerAlongTheAimAndDamagesNothing) {
    auto* gun = Gun<HitscanWeapon>();
    Vector3 end{};
    gun->OnTracerCasted.Add(this, [&](Vector3, Vector3 to) { end = to; });
    // This adds a second tracer handler under the same owner. Both stay subscribed, otherwise
    // `end` would not be filled in.
    Count(gun);
    gun->Shoot(0);
    EXPECT_EQ(hits, 0);
    // With nothing in the way the ray runs its full 100 m from the muzzle.
    EXPECT_NEAR(end.z, 100, 1e-3f);
}

TEST_F(Hitscan, AHitPushesTheBodyAlongTheAim) {
    eng::GameObject* o = Box("Crate", {0, 0, 5}, {1, 1, 1}, false);
    auto* rb = o->AddComponent<eng::Rigidbody>();
    // Without gravity the crate keeps its place in front of the muzzle while the world steps.
    rb->SetUseGravity(false);
    tw.Step();
    auto* gun = Gun<HitscanWeapon>();
    gun->_impulse = 20;
    gun->Shoot(0);
    tw.Step();
    // A loose lower bound, as the test sets no mass and so fixes no exact speed.
    EXPECT_GT(rb->Velocity().z, 0.5f);
}

// Bullet holes and tracers of a rifle built as the template builds it.
class RifleEffects : public Hitscan {
protected:
    RifleEffects() {
        hole = tw.Create("Hole");
        // The hole is an inactive template for DecalCast to copy from; LiveCount is asked for by
        // this same object.
        hole->SetActive(false);
        hole->AddComponent<eng::Decal>();
        gun = Gun<HitscanWeapon>();
        auto* decals = gun->gameObject().AddComponent<DecalCast>();
        decals->DecalPrefab = hole;
        decals->_weapon = gun;
        eng::GameObject* lines = tw.Create("Lines");
        // The parent stays inactive while the tracer gets its weapon and lines, and is switched on
        // once both are set, so the component does not start half wired.
        lines->SetActive(false);
        for (int i = 0; i < 2; ++i) {
            eng::GameObject* l = tw.Create("Tracer", lines);
            tracerLines.push_back(l->AddComponent<eng::LineRenderer>());
        }
        auto* tracer = lines->AddComponent<TracerProjectile>();
        tracer->_hitscanWeapon = gun;
        for (auto* l : tracerLines) tracer->_lines.push_back(l);
        lines->SetActive(true);
        tw.Step();
    }
    // Enabled() adds 0 or 1 for each line, giving the number of tracers on screen.
    int Shown() const {
        int n = 0;
        for (auto* l : tracerLines) n += l->Enabled();
        return n;
    }
    eng::GameObject* hole = nullptr;
    HitscanWeapon* gun = nullptr;
    std::vector<eng::LineRenderer*> tracerLines;
};

TEST_F(RifleEffects, AStaticWallKeepsABulletHoleAndAMovingBoxNone) {
    eng::GameObject* crate = Box("Crate", {0, 0, 5}, {1, 1, 1}, false);
    tw.Step();
    gun->Shoot(0);
    EXPECT_EQ(eng::DecalProjector::LiveCount(hole), 0);
    // The crate stands at z = 5, in front of where the wall goes, and would take the second ray as
    // well. It is destroyed at once so that it is gone before that shot.
    eng::World::Get().DestroyImmediate(crate);
    Box("Wall", {0, 0, 8}, {4, 4, 0.5f}, true);
    tw.Step();
    gun->Shoot(0);
    EXPECT_EQ(eng::DecalProjector::LiveCount(hole), 1);
}

TEST_F(RifleEffects, ATracerRunsItsStartToTheEndOverFourFramesAndAFullPoolDrawsNoMore) {
    Box("Wall", {0, 0, 8}, {4, 4, 0.5f}, true);
    tw.Step();
    // Shoot is called directly because three shots are needed in one frame, which the shot delay
    // would refuse to HitStart and HitHold.
    gun->Shoot(0);
    gun->Shoot(0);
    gun->Shoot(0);  // both lines are out: no line for this one
    EXPECT_EQ(Shown(), 2);
    const float start0 = tracerLines[0]->GetPosition(0).z;
    tw.Step();
    EXPECT_GT(tracerLines[0]->GetPosition(0).z, start0);
    // This makes three frames since the shots, with both lines still out; the single step after it
    // is the fourth and hides them.
    tw.Step(2);
    EXPECT_EQ(Shown(), 2);
    tw.Step();
    EXPECT_EQ(Shown(), 0);
}

}  // namespace
