/*
 * Fires by reading the aim pose, announcing the shot, placing and playing the muzzle effect, and
 * launching a pooled projectile from that pose. The effect's transform is detached at start, so it
 * no longer follows the weapon: each shot has to move it, and OnDestroy has to destroy it
 * separately.
 */
#include "game/arsenal/AbstractDirectionalProjectileWeapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"

void AbstractDirectionalProjectileWeapon::Describe(eng::Schema<AbstractDirectionalProjectileWeapon>& s) {
    s.Field("_projectileSpeed", &AbstractDirectionalProjectileWeapon::_projectileSpeed, "launch speed, m/s")
        .Field("projectile", &AbstractDirectionalProjectileWeapon::projectile, "projectile template")
        .Field("_onShootFeedback", &AbstractDirectionalProjectileWeapon::_onShootFeedback, "muzzle effect")
        .Field("_onShootFeedbackT", &AbstractDirectionalProjectileWeapon::_onShootFeedbackT,
               "the muzzle effect's transform");
}

void AbstractDirectionalProjectileWeapon::OnStart() {
    _t = &transform();
    if (eng::Transform* t = _onShootFeedbackT.Get()) t->SetParent(nullptr);
}

void AbstractDirectionalProjectileWeapon::OnDestroy() {
    if (eng::Transform* t = _onShootFeedbackT.Get()) eng::World::Get().Destroy(&t->gameObject());
}

void AbstractDirectionalProjectileWeapon::Shoot(float spread) {
    const eng::Vector3 p = AimPosition();
    const eng::Quaternion r = AimRotation();
    // Raised before the projectile is taken, so listeners hear of the shot even when the pool
    // yields none.
    OnShoot.Raise(p, r);
    if (eng::Transform* t = _onShootFeedbackT.Get()) t->SetPositionAndRotation(p, r);
    if (eng::FeedbackPlayer* f = _onShootFeedback.Get()) f->Play();
    // Spread changes only the flight direction; the projectile is still placed with the unspread
    // aim rotation.
    const eng::Vector3 d = spread != 0 ? SpreadDirection(spread) : AimForward();
    if (AbstractDirectionalProjectile* shot = eng::ObjectPool::Take(projectile.Get(), p, r)) shot->Launch(d, _projectileSpeed);
}
