#pragma once
// A launcher: each shot takes a projectile from the object pool at the muzzle and launches it
// along the aim (or a spread direction). The muzzle effect lives outside the weapon.
#include "engine/feedback/FeedbackPlayer.h"
#include "game/arsenal/AbstractDirectionalProjectile.h"
#include "game/arsenal/AbstractWeapon.h"

class AbstractDirectionalProjectileWeapon : public AbstractWeapon {
    ENG_COMPONENT(AbstractDirectionalProjectileWeapon, AbstractWeapon)
public:
    static void Describe(eng::Schema<AbstractDirectionalProjectileWeapon>& s);

    // Settings
    float _projectileSpeed = 20.0f;
    eng::Ref<AbstractDirectionalProjectile> projectile;  // template
    eng::Ref<eng::FeedbackPlayer> _onShootFeedback;
    eng::Ref<eng::Transform> _onShootFeedbackT;

    virtual void Shoot(float spread);

protected:
    void OnStart() override;
    void OnDestroy() override;
    eng::Ref<eng::Transform> _t;
};
