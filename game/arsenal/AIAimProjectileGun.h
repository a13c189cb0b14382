#pragma once
// The arena boss's launcher: SetTarget blends an aim solver onto the target over a given time
// (the first shot comes after half the shot delay); with IsAutoFire it fires at the target on
// its own clock while the world is not frozen. The solver is solved by the IK package's own pass.
#include "engine/ik/AimSolver.h"
#include "engine/tween/Tween.h"
#include "game/arsenal/AbstractTargetedProjectileWeapon.h"

class AIAimProjectileGun : public AbstractTargetedProjectileWeapon {
    ENG_COMPONENT(AIAimProjectileGun, AbstractTargetedProjectileWeapon)
public:
    static void Describe(eng::Schema<AIAimProjectileGun>& s);
    static constexpr float kBlend = 0.4f;

    // Settings
    eng::Ref<eng::AimSolver> _aimSolver;
    float _shotDelay = 2;
    bool IsAutoFire = false;

    using AbstractTargetedProjectileWeapon::Shoot;
    void SetTarget(eng::Transform* target) { SetTarget(target, kBlend); }
    void SetTarget(eng::Transform* target, float mixDurarion);
    void Shoot();
    void Shoot(AbstractTargetedProjectile* projectile);
    void ClearTargetStart();
    void ClearTarget();
    bool HasTarget() const { return _target.Get() != nullptr; }

protected:
    void OnFrame() override;

private:
    void BlendTo(float weight, float duration, bool clearAfter);

    eng::Ref<eng::Transform> _target;
    float _nextShotTime = 0;
    eng::Tween _blend;
};
