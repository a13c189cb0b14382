// Launchers: each shot through the gate takes a projectile from the pool at the muzzle and sends
// it along the aim (or at the target point), with one OnShoot.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "game/arsenal/AbstractTargetedProjectileWeapon.h"
#include "game/arsenal/DefaultProjectileWeapon.h"
#include "tests/game/arsenal/ArsenalFixture.h"

using eng::Vector3;

namespace {

// Fixture for the launchers. A test makes an inactive projectile, hands it to a gun, fires, and
// then looks for the one body that has become active.
class Launchers : public arsenal_test::ArsenalTest {
protected:
    // The pool is static, so projectiles left from one test's world must not be handed out in
    // another.
    Launchers() { eng::ObjectPool::Clear(); }
    ~Launchers() override { eng::ObjectPool::Clear(); }

    // Builds the projectile template. It stays inactive, so its own body is not among the active
    // ones that LaunchedBody counts.
    template <class P>
    P* Projectile() {
        eng::GameObject* o = tw.Create("Shell");
        o->SetActive(false);
        auto* rb = o->AddComponent<eng::Rigidbody>();
        rb->SetUseGravity(false);
        return o->AddComponent<P>();
    }
    // Returns null for no body and also for two or more, so the callers' null check proves that
    // exactly one projectile was launched.
    static eng::Rigidbody* LaunchedBody() {
        std::vector<eng::Rigidbody*> bodies;
        eng::Physics::GetActiveBodies(bodies);
        return bodies.size() == 1 ? bodies[0] : nullptr;
    }
};

TEST_F(Launchers, APressLaunchesOneProjectileAlongTheAimAndHoldsWaitForTheGate) {
    auto* gun = Gun<DefaultProjectileWeapon>();
    // Raised to y = 1 so that a projectile taken at the world origin would fail the position
    // check.
    gun->transform().SetPosition({0, 1, 0});
    gun->projectile = Projectile<AbstractDirectionalProjectile>();
    gun->_spread = 0;
    gun->_projectileSpeed = 12;
    int shots = 0;
    gun->OnShoot.Add(this, [&](Vector3, eng::Quaternion) { ++shots; });
    tw.Step();
    gun->HitStart();
    gun->HitHold();
    EXPECT_EQ(shots, 1);
    eng::Rigidbody* shell = LaunchedBody();
    ASSERT_NE(shell, nullptr);
    EXPECT_NEAR(shell->Velocity().z, 12, 1e-3f);
    EXPECT_NEAR(shell->transform().Position().y, 1, 1e-4f) << "taken at the muzzle";
}

TEST_F(Launchers, ATargetedGunSendsItsProjectileAtThePoint) {
    auto* gun = Gun<AbstractTargetedProjectileWeapon>();
    gun->_projectile = Projectile<AbstractTargetedProjectile>();
    gun->_projectileSpeed = 5;
    tw.Step();
    gun->Shoot(Vector3{3, 0, 4});
    eng::Rigidbody* shell = LaunchedBody();
    ASSERT_NE(shell, nullptr);
    // The point (3, 0, 4) lies 5 m away and the speed is 5, so the velocity 5 * (0.6, 0, 0.8)
    // equals the point itself.
    EXPECT_NEAR(shell->Velocity().x, 3, 1e-3f);
    EXPECT_NEAR(shell->Velocity().z, 4, 1e-3f);
}

}  // namespace
