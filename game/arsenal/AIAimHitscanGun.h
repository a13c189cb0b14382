#pragma once
// The walking boss's ray gun: SetTarget blends an aim solver onto a smoothed aim point over
// 0.4 s, then the gun fires on its own clock and shows a beam along each shot. Every shot also
// starts releasing the target (0.2 s later), so the boss sets it again for the next one.
#include "engine/core/Routine.h"
#include "engine/ik/AimSolver.h"
#include "engine/tween/Tween.h"
#include "game/arsenal/AbstractHitscan.h"

class LerpFollower;
class SimpleLaserBeam;

class AIAimHitscanGun : public AbstractHitscan {
    ENG_COMPONENT(AIAimHitscanGun, AbstractHitscan)
public:
    static void Describe(eng::Schema<AIAimHitscanGun>& s);
    static constexpr float kBlend = 0.4f;

    // Settings
    eng::Ref<eng::AimSolver> _aimSolver;
    float _shotDelay = 1;
    eng::Ref<LerpFollower> _targetFollower;
    eng::Ref<SimpleLaserBeam> _laser;

    void SetTarget(eng::Transform* target);
    void ClearTargetStart();
    void ClearTarget();
    eng::Transform* Target() const { return _target.Get(); }
    // Held while the target exists: a destroyed target frees the gun for the next one.
    bool HasTarget() const { return _target.Get() != nullptr; }

protected:
    void OnLateFrame() override;

private:
    eng::Routine DisableLaser();
    void BlendTo(float weight, bool clearAfter);

    // State
    eng::Ref<eng::Transform> _target;
    float _nextShotTime = 0;
    eng::RoutineHandle _disableLaserCor;
    eng::Tween _blend;
};
