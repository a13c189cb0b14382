// Every weapon template the game ships loads, names its item, aims from a muzzle of its own and
// fires from the player's hand.
#include <gtest/gtest.h>

#include "engine/audio/AudioModule.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "game/arsenal/AbstractDirectionalProjectileWeapon.h"
#include "game/arsenal/DecalCast.h"
#include "game/arsenal/HitscanShotgun.h"
#include "game/arsenal/HitscanWeapon.h"
#include "game/arsenal/TimeGun.h"
#include "game/arsenal/TracerProjectile.h"
#include "game/arsenal/WeaponAudio.h"
#include "tests/game/arsenal/ArsenalFixture.h"

namespace {

// One row per shipped template. The id serves twice, as the InventoryName the weapon must carry
// and as the name of the test case.
struct TemplateCase {
    const char* path;
    const char* id;
    bool hitscan;
};

class WeaponTemplates : public arsenal_test::ArsenalTest, public ::testing::WithParamInterface<TemplateCase> {
protected:
    // The templates carry a WeaponAudio, so the audio module is added before any of them is
    // loaded.
    WeaponTemplates() { tw.engine().AddModule<eng::AudioModule>(false); }
    // The pool is static and outlives the test world, so it is emptied or objects of one case
    // would be left for the next.
    ~WeaponTemplates() override { eng::ObjectPool::Clear(); }
};

TEST_P(WeaponTemplates, LoadsAndShootsFromItsOwnMuzzle) {
    const TemplateCase& c = GetParam();
    eng::GameObject* original = tw.world().LoadTemplate(c.path);
    ASSERT_NE(original, nullptr);
    // All checks below read this copy. A reference that still led to the original would fail the
    // muzzle check or the tracer's weapon check.
    eng::GameObject* gun = tw.world().Instantiate(original);
    auto* weapon = gun->GetComponent<AbstractWeapon>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->InventoryName, c.id);
    ASSERT_TRUE(weapon->AimTransform);
    EXPECT_TRUE(weapon->AimTransform->IsChildOf(&gun->transform())) << "the copy aims from its own muzzle";
    ASSERT_NE(gun->GetComponent<WeaponAudio>(), nullptr);
    int shots = 0;
    weapon->OnShoot.Add(this, [&](eng::Vector3, eng::Quaternion) { ++shots; });
    tw.Step();
    if (c.hitscan) {
        auto* tracer = gun->GetComponent<TracerProjectile>();
        ASSERT_NE(tracer, nullptr);
        EXPECT_EQ(tracer->_hitscanWeapon.Get(), weapon);
        EXPECT_FALSE(tracer->_lines.empty());
        ASSERT_NE(gun->GetComponent<DecalCast>(), nullptr);
        EXPECT_TRUE(gun->GetComponent<DecalCast>()->DecalPrefab);
    }
    // Launchers are found by their class and not by a flag in the table, so a new template of that
    // kind is checked without another column.
    if (auto* launcher = dynamic_cast<AbstractDirectionalProjectileWeapon*>(weapon)) {
        EXPECT_TRUE(launcher->projectile) << "a launcher needs its projectile";
    }
    if (dynamic_cast<TimeGun*>(weapon)) return;  // its press freezes the world, tested in play
    // Called directly, with no controller or key, so the shot is the press's own. The Shotgun row
    // too must raise OnShoot just once.
    weapon->HitStart();
    EXPECT_EQ(shots, 1);
}

// The lambda turns the id into the test's name, so ids must be unique and made of letters and
// digits, as the test library demands.
INSTANTIATE_TEST_SUITE_P(Shipped, WeaponTemplates,
                         ::testing::Values(TemplateCase{"templates/Rifle.json", "Rifle", true},
                                           TemplateCase{"templates/Shotgun.json", "Shotgun", true},
                                           TemplateCase{"templates/Launcher.json", "Launcher", false},
                                           TemplateCase{"templates/TimeGun.json", "TimeGun", false}),
                         [](const auto& i) { return std::string(i.param.id); });

}  // namespace
