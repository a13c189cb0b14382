/*
 * Fires at most one shot per delay at a target the caller passes in, and spins the barrel to
 * match. Shoot sets _shootDelay and OnFrame counts it down, so no second shot comes until enough
 * frames have run. Damage goes straight to the Health given; the pooled tracer is only for show,
 * and its scatter does not affect the hit.
 */
#include "game/bots/ShockBotGun.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "game/bots/ShootTracer.h"
#include "game/core/damage/Health.h"

void ShockBotGun::Describe(eng::Schema<ShockBotGun>& s) {
    s.Field("_gun", &ShockBotGun::_gun, "the spinning barrel")
        .Field("_bulletTracerPrefab", &ShockBotGun::_bulletTracerPrefab, "pooled tracer template")
        .Field("_aim", &ShockBotGun::_aim, "the muzzle")
        .Field("_shootFeedback", &ShockBotGun::_shootFeedback, "played on every shot (optional)");
}

void ShockBotGun::OnCreate() { _t = &transform(); }

void ShockBotGun::Shoot(eng::Transform* target, Health* health) {
    if (_shootDelay > 0 || !target) return;
    const eng::Vector3 to = target->Position() - _t->Position();
    if (eng::SqrMagnitude(to) > 1e-10f) {
        // The previous turn is dropped so that two tweens do not pull on the same rotation.
        eng::Tweens::Kill(_t);
        eng::Tweens::Rotate(_t, eng::LookRotation(to, eng::Vec3Up), 0.2f);
    }
    _isShooting = true;
    _shootDelay = kShotDelay;
    // Without a Health the gun still turns, spins and uses up its delay, but shows no tracer and
    // deals no damage.
    if (!health) return;
    if (ShootTracer* prefab = _bulletTracerPrefab.Get()) {
        const eng::Vector3 from = _aim ? _aim->Position() : _t->Position();
        const eng::Vector3 offset{eng::Random::Range(-0.3f, 0.3f), eng::Random::Range(-0.3f, 0.3f),
                                  eng::Random::Range(-0.3f, 0.3f)};
        if (ShootTracer* t = eng::ObjectPool::Take(prefab, from, eng::QuatIdentity()))
            t->Init(target->Position() + eng::Vec3Up + offset);
    }
    if (eng::FeedbackPlayer* f = _shootFeedback.Get()) f->Play();
    health->ApplyDamage(kDamage);
}

void ShockBotGun::OnFrame() {
    const float dt = eng::Time::DeltaTime();
    bool spinningUp = false;
    if (_shootDelay > 0) {
        _shootDelay -= dt;
        spinningUp = _isShooting;
        if (_shootDelay <= 0) _isShooting = false;
    }
    // The spin factor climbs from 0 to 1 in 1/15 s while a shot's delay runs, then takes a full
    // second to die away.
    _gunRotateSpeed = eng::Clamp01(_gunRotateSpeed + (spinningUp ? 15 * dt : -dt));
    if (eng::Transform* g = _gun.Get(); g && _gunRotateSpeed > 0)
        g->SetLocalRotation(g->LocalRotation() * eng::AngleAxis(1000 * _gunRotateSpeed * dt, eng::Vec3Forward));
}
