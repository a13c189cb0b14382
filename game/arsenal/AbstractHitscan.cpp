/*
 * Fires instant rays from the muzzle and turns each hit into damage, a hit reaction and a physics
 * push. Shoot casts one ray and ShootFragments a batch; both first call PlayFeedbacks, which
 * raises OnShoot and moves the muzzle effect to the current aim pose. A ray that hits raises
 * OnTracerCasted, then OnHit, and then goes through ApplyHit, while a miss only raises a tracer.
 */
#include "game/arsenal/AbstractHitscan.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ik/HitReactionSolver.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/arsenal/DamageScale.h"
#include "game/core/damage/Health.h"
#include "game/player/WeaponController.h"

void AbstractHitscan::Describe(eng::Schema<AbstractHitscan>& s) {
    s.Field("_damage", &AbstractHitscan::_damage, "damage of one ray")
        .Field("_impulse", &AbstractHitscan::_impulse, "push given to what a ray hits")
        .Field("_onShootFeedback", &AbstractHitscan::_onShootFeedback, "muzzle effect")
        .Field("_onShootFeedbackT", &AbstractHitscan::_onShootFeedbackT, "the muzzle effect's transform")
        .Field("_source", &AbstractHitscan::_source, "who the damage is credited to")
        .Op("PlayFeedbacks", &AbstractHitscan::PlayFeedbacks);
}

void AbstractHitscan::OnStart() {
    if (eng::Transform* t = _onShootFeedbackT.Get()) t->SetParent(nullptr);
}

// OnStart took the effect out of the gun's hierarchy, so it no longer goes away with the gun and
// has to be destroyed by hand.
void AbstractHitscan::OnDestroy() {
    if (eng::Transform* t = _onShootFeedbackT.Get()) eng::World::Get().Destroy(&t->gameObject());
}

void AbstractHitscan::PlayFeedbacks() {
    const eng::Vector3 p = AimPosition();
    const eng::Quaternion r = AimRotation();
    OnShoot.Raise(p, r);
    if (eng::Transform* t = _onShootFeedbackT.Get()) t->SetPositionAndRotation(p, r);
    if (eng::FeedbackPlayer* f = _onShootFeedback.Get()) f->Play();
}

void AbstractHitscan::Shoot(float spread) {
    PlayFeedbacks();
    const eng::Vector3 p = AimPosition();
    const eng::Vector3 f = AimForward();
    // Zero spread takes the aim as it is and draws no random numbers.
    const eng::Vector3 d = spread == 0 ? f : SpreadDirection(spread);
    eng::RaycastHit hit;
    if (eng::Physics::Raycast(p, d, hit, kRange, _layerMask)) {
        _logLine.assign("Hit to ");
        _logLine += hit.collider->gameObject().Name();
        eng::Log::Info(_logLine);
        OnTracerCasted.Raise(p, hit.point);
        OnHit.Raise(hit);
        ApplyHit(hit, p, f, WeaponController::DamageMultiplier());
    } else {
        OnTracerCasted.Raise(p, p + f * kMissLength);
    }
}

// One muzzle effect and one OnShoot cover the whole batch, even when `fragments` is zero or less
// and no ray is cast. Each fragment draws its own direction and each hit applies the full
// `_damage`, so several can hurt the same Health.
void AbstractHitscan::ShootFragments(float spread, int fragments) {
    PlayFeedbacks();
    const eng::Vector3 p = AimPosition();
    const eng::Vector3 f = AimForward();
    for (int i = 0; i < fragments; ++i) {
        const eng::Vector3 d = SpreadDirection(spread);
        eng::RaycastHit hit;
        if (eng::Physics::Raycast(p, d, hit, kRange, _layerMask)) {
            OnTracerCasted.Raise(p, hit.point);
            OnHit.Raise(hit);
            ApplyHit(hit, p, f, 1.0f);  // the blast ignores the player's damage boost
        } else {
            OnTracerCasted.Raise(p, p + d * kMissLength);
        }
    }
}

void AbstractHitscan::ApplyHit(const eng::RaycastHit& hit, eng::Vector3 origin, eng::Vector3 aimForward,
                               float multiplier) {
    eng::Collider* collider = hit.collider;
    if (!collider) return;
    eng::Transform* hitT = &collider->transform();
    if (Health* health = collider->GetComponentInParent<Health>()) {
        if (DamageScale* weak = collider->GetComponent<DamageScale>()) {
            // The cast drops the fraction: `_damage` 10 with Scale 1.5 and multiplier 1.25 gives
            // 18.75, so 18 is applied.
            health->ApplyDamage(static_cast<int>(weak->Scale * static_cast<float>(_damage) * multiplier));
            health->DamageCritPoint(hit.point, hit.normal, hitT);
        } else {
            health->ApplyDamage(static_cast<int>(multiplier * static_cast<float>(_damage)));
            health->DamagePoint(hit.point, hit.normal, hitT);
        }
        health->SetDamageSource(_source, origin);
    }
    if (eng::HitReactionSolver* reaction = collider->GetComponentInParent<eng::HitReactionSolver>())
        reaction->Hit(collider, aimForward * _impulse * kHitReactionShare, hit.point);
    // This needs no Health, so plain props are pushed too. The hit reaction above gets a fifth of
    // the same impulse, 2 out of the default 10.
    if (eng::Rigidbody* body = hit.rigidbody)
        body->AddForceAtPosition(aimForward * _impulse, hit.point, eng::ForceMode::Impulse);
}
