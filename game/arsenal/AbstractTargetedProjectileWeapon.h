#pragma once
// A gun that fires projectiles at a given point (the bosses' aimed launchers): each shot raises
// OnShoot, plays the muzzle effect and takes a projectile from the object pool at the muzzle.
#include "engine/feedback/FeedbackPlayer.h"
#include "game/arsenal/AbstractTargetedProjectile.h"
#include "game/arsenal/AbstractWeapon.h"

class AbstractTargetedProjectileWeapon : public AbstractWeapon {
    ENG_COMPONENT(AbstractTargetedProjectileWeapon, AbstractWeapon)
public:
    static void Describe(eng::Schema<AbstractTargetedProjectileWeapon>& s);

    // Settings
    float _projectileSpeed = 20.0f;
    eng::Ref<AbstractTargetedProjectile> _projectile;  // template
    eng::Ref<eng::FeedbackPlayer> _onShootFeedback;
    eng::Ref<eng::Transform> _onShootFeedbackT;

    virtual void Shoot(eng::Vector3 targetPosition);
    virtual void Shoot(eng::Vector3 targetPosition, AbstractTargetedProjectile* projectile);
    virtual void ShootParam(eng::Vector3 targetPosition, AbstractTargetedProjectile* projectile, eng::Object* param);

protected:
    void OnStart() override;
    void OnDestroy() override;
    eng::Ref<eng::Transform> _t;

private:
    AbstractTargetedProjectile* Fire(AbstractTargetedProjectile* projectile);
};
