/*
 * Keeps one target, blends the aim solver's weight toward or away from it, and fires at the
 * target's current position. Shots come either from the frame update, paced by the shot time, or
 * from an outside call to Shoot. ClearTargetStart lets go gradually and ends in ClearTarget, which
 * can also be called directly to let go at once.
 */
#include "game/arsenal/AIAimProjectileGun.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/GlobalFreezer.h"

void AIAimProjectileGun::Describe(eng::Schema<AIAimProjectileGun>& s) {
    s.Field("_aimSolver", &AIAimProjectileGun::_aimSolver, "turns the gun's bones toward the target")
        .Field("_shotDelay", &AIAimProjectileGun::_shotDelay, "seconds between shots")
        .Field("IsAutoFire", &AIAimProjectileGun::IsAutoFire, "fire at the target on its own clock");
}

void AIAimProjectileGun::BlendTo(float weight, float duration, bool clearAfter) {
    _blend.Kill();
    eng::AimSolver* solver = _aimSolver.Get();
    if (!solver) {
        // Without a solver the release happens at once, since no blend will complete to do it.
        if (clearAfter) ClearTarget();
        return;
    }
    _blend = eng::Tweens::Float(this, solver->positionWeight, weight, duration, [solver](float w) {
        solver->positionWeight = w;
    });
    if (clearAfter) _blend.OnComplete([this] { ClearTarget(); });
}

void AIAimProjectileGun::SetTarget(eng::Transform* target, float mixDurarion) {
    // A held target is not replaced: the caller has to clear it, or wait for the release blend to
    // end, before setting another.
    if (HasTarget()) return;
    _target = target;
    if (eng::AimSolver* s = _aimSolver.Get()) s->target = target;
    BlendTo(1, mixDurarion, false);
    // With the default delay of 2 s the first automatic shot is due after 1 s.
    _nextShotTime = eng::Time::TimeF() + _shotDelay * 0.5f;
}

void AIAimProjectileGun::OnFrame() {
    if (!IsAutoFire || GlobalFreezer::IsFreezed) return;
    eng::Transform* target = _target.Get();
    // The target is tested before the gate, so a frame without a target does not use up a shot.
    if (!target || !PassGate(_nextShotTime, _shotDelay)) return;
    eng::Log::Info("AIAimGun shoot");
    AbstractTargetedProjectileWeapon::Shoot(target->Position());
}

void AIAimProjectileGun::Shoot() { Shoot(_projectile.Get()); }

void AIAimProjectileGun::Shoot(AbstractTargetedProjectile* projectile) {
    eng::Transform* target = _target.Get();
    if (!target) return;
    AbstractTargetedProjectileWeapon::Shoot(target->Position(), projectile);
    // A shot fired by call also restarts the clock, so automatic fire waits a full delay after it.
    _nextShotTime = eng::Time::TimeF() + _shotDelay;
}

void AIAimProjectileGun::ClearTargetStart() {
    _nextShotTime = eng::Time::TimeF() + _shotDelay;
    BlendTo(0, kBlend, true);
}

void AIAimProjectileGun::ClearTarget() {
    _target = nullptr;
    if (eng::AimSolver* s = _aimSolver.Get()) s->target = nullptr;
}
