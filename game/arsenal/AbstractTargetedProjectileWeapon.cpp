/*
 * Fires pooled projectiles from the muzzle toward a given point. The public Shoot and ShootParam
 * forms all end in Fire, which announces the shot and takes the projectile, and then call Launch
 * on what it returned. The muzzle effect is detached in OnStart, placed anew at each shot and
 * destroyed in OnDestroy.
 */
#include "game/arsenal/AbstractTargetedProjectileWeapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"

void AbstractTargetedProjectileWeapon::Describe(eng::Schema<AbstractTargetedProjectileWeapon>& s) {
    s.Field("_projectileSpeed", &AbstractTargetedProjectileWeapon::_projectileSpeed, "launch speed, m/s")
        .Field("_projectile", &AbstractTargetedProjectileWeapon::_projectile, "projectile template")
        .Field("_onShootFeedback", &AbstractTargetedProjectileWeapon::_onShootFeedback, "muzzle effect")
        .Field("_onShootFeedbackT", &AbstractTargetedProjectileWeapon::_onShootFeedbackT,
               "the muzzle effect's transform");
}

void AbstractTargetedProjectileWeapon::OnStart() {
    _t = &transform();
    if (eng::Transform* t = _onShootFeedbackT.Get()) t->SetParent(nullptr);
}

void AbstractTargetedProjectileWeapon::OnDestroy() {
    if (eng::Transform* t = _onShootFeedbackT.Get()) eng::World::Get().Destroy(&t->gameObject());
}

// The pose is read once, so the event, the effect and the projectile share it. The result may be
// null, and by then OnShoot has been raised and the effect played; the callers just skip the
// launch.
AbstractTargetedProjectile* AbstractTargetedProjectileWeapon::Fire(AbstractTargetedProjectile* projectile) {
    const eng::Vector3 p = AimPosition();
    const eng::Quaternion r = AimRotation();
    OnShoot.Raise(p, r);
    if (eng::Transform* t = _onShootFeedbackT.Get()) t->SetPositionAndRotation(p, r);
    if (eng::FeedbackPlayer* f = _onShootFeedback.Get()) f->Play();
    return eng::ObjectPool::Take(projectile, p, r);
}

// Goes through the virtual overload, so a subclass that overrides that one changes this form too.
void AbstractTargetedProjectileWeapon::Shoot(eng::Vector3 targetPosition) { Shoot(targetPosition, _projectile.Get()); }

void AbstractTargetedProjectileWeapon::Shoot(eng::Vector3 targetPosition, AbstractTargetedProjectile* projectile) {
    if (AbstractTargetedProjectile* shot = Fire(projectile)) shot->Launch(targetPosition, _projectileSpeed);
}

void AbstractTargetedProjectileWeapon::ShootParam(eng::Vector3 targetPosition, AbstractTargetedProjectile* projectile,
                                                  eng::Object* param) {
    if (AbstractTargetedProjectile* shot = Fire(projectile)) shot->Launch(targetPosition, _projectileSpeed, param);
}
