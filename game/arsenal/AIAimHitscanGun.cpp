/*
 * Runs one aim, shoot and release cycle per target. SetTarget points the follower at the target
 * and the solver at the follower, then late frames solve the aim and fire once the shot time has
 * passed. Each shot starts a routine that blends the solver weight back to 0, and the end of that
 * blend drops the target, after which SetTarget works again.
 */
#include "game/arsenal/AIAimHitscanGun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/arsenal/LerpFollower.h"
#include "game/arsenal/SimpleLaserBeam.h"

void AIAimHitscanGun::Describe(eng::Schema<AIAimHitscanGun>& s) {
    s.Field("_aimSolver", &AIAimHitscanGun::_aimSolver, "turns the gun's bones toward the target")
        .Field("_shotDelay", &AIAimHitscanGun::_shotDelay, "seconds between shots")
        .Field("_targetFollower", &AIAimHitscanGun::_targetFollower, "the smoothed aim point")
        .Field("_laser", &AIAimHitscanGun::_laser, "the beam shown along each shot");
}

void AIAimHitscanGun::BlendTo(float weight, bool clearAfter) {
    // Two tweens must not write the same weight, so the running one goes first.
    _blend.Kill();
    eng::AimSolver* solver = _aimSolver.Get();
    if (!solver) {
        // With no solver there is nothing to wait for; without this the target would stay held and
        // SetTarget would keep ignoring calls.
        if (clearAfter) ClearTarget();
        return;
    }
    _blend = eng::Tweens::Float(this, solver->positionWeight, weight, kBlend, [solver](float w) {
        solver->positionWeight = w;
    });
    if (clearAfter) _blend.OnComplete([this] { ClearTarget(); });
}

// Ignored while a target is held, even a call with none.
void AIAimHitscanGun::SetTarget(eng::Transform* target) {
    if (HasTarget()) return;
    _target = target;
    LerpFollower* f = _targetFollower.Get();
    if (f) f->Target = target;
    if (eng::AimSolver* s = _aimSolver.Get()) s->target = f ? &f->transform() : target;
    BlendTo(1, false);
    // With the default delay of 1 s the 0.4 s blend is over before the first shot.
    _nextShotTime = eng::Time::TimeF() + _shotDelay;
}

void AIAimHitscanGun::OnLateFrame() {
    if (!HasTarget()) return;
    if (eng::AimSolver* s = _aimSolver.Get()) s->Solve();
    if (!PassGate(_nextShotTime, _shotDelay)) return;
    eng::Log::Info("AIAimGun shoot");
    Shoot(0);
    if (SimpleLaserBeam* laser = _laser.Get()) {
        const eng::Vector3 p = AimPosition();
        laser->transform().SetPositionAndRotation(p, eng::LookRotation(AimForward(), eng::Vec3Up));
        laser->gameObject().SetActive(true);
    }
    // A routine left over from the previous shot would hide the new beam too early.
    StopRoutine(_disableLaserCor);
    _disableLaserCor = StartRoutine(DisableLaser());
}

eng::Routine AIAimHitscanGun::DisableLaser() {
    co_await eng::WaitSeconds{0.2f};
    if (SimpleLaserBeam* laser = _laser.Get()) laser->DisablePrepare();
    // With the fixed times, the release starts 0.2 s after the shot, the weight reaches 0 at about
    // 0.6 s and the beam object goes off at 1.2 s.
    ClearTargetStart();
    co_await eng::WaitSeconds{1};
    if (SimpleLaserBeam* laser = _laser.Get()) laser->gameObject().SetActive(false);
}

void AIAimHitscanGun::ClearTargetStart() {
    // Pushes the next shot back so that the gun does not fire while the aim is blending out; this
    // holds as long as the delay exceeds kBlend.
    _nextShotTime = eng::Time::TimeF() + _shotDelay;
    BlendTo(0, true);
}

void AIAimHitscanGun::ClearTarget() {
    _target = nullptr;
    if (eng::AimSolver* s = _aimSolver.Get()) s->target = nullptr;
}
