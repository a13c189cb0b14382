/*
 * Flies a projectile in two chained tweens. Both Launch forms work out a top point and hand over
 * to JavelinMove, whose rise ends in Dive, whose end calls Arrive to raise OnHit and trigger the
 * explosive. One tween handle and one marker serve the whole flight, so a new launch or a disable
 * first drops whatever the last flight left.
 */
#include "game/arsenal/TweenProjectile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "game/core/FloatVariable.h"
#include "game/core/damage/Explosible.h"

void TweenProjectile::Describe(eng::Schema<TweenProjectile>& s) {
    s.Field("_targetMarkerPrefab", &TweenProjectile::_targetMarkerPrefab, "marker shown at the target, optional")
        .Field("T", &TweenProjectile::T, "the moving transform")
        .Field("_startPlayer", &TweenProjectile::_startPlayer, "plays at launch")
        .Field("_attackStartPlayer", &TweenProjectile::_attackStartPlayer, "plays when it turns to dive")
        .Field("_acceleration", &TweenProjectile::_acceleration, "the dive's acceleration, m/s²")
        .Field("_preAttackRange", &TweenProjectile::_preAttackRange, "how far ahead of its nose the top point lies")
        .Field("Explosible", &TweenProjectile::Explosible_, "its explosive");
}

// OutQuad starts at twice its average speed, so doubling the time makes the launch speed equal
// `speed`: 10 m at 20 m/s takes 1 s.
float TweenProjectile::RiseTime(float distance, float speed) { return 2 * distance / std::max(speed, kMinRate); }

// Solves d = a·t²/2 for t, which matches InQuad's constant acceleration: 80 m at 40 m/s² takes 2
// s.
float TweenProjectile::DiveTime(float distance, float acceleration) {
    return std::sqrt(2 * distance / std::max(acceleration, kMinRate));
}

void TweenProjectile::Launch(eng::Vector3 target, float speed) {
    eng::Transform& t = Moving();
    JavelinMove(t.Position() + t.Forward() * _preAttackRange, speed, target, _acceleration);
}

void TweenProjectile::Launch(eng::Vector3 target, float speed, eng::Object* param) {
    // A null parameter or one of another type falls back to _preAttackRange.
    const auto* range = dynamic_cast<FloatVariable*>(param);
    eng::Transform& t = Moving();
    JavelinMove(t.Position() + t.Forward() * (range ? range->Value() : _preAttackRange), speed, target, _acceleration);
}

void TweenProjectile::JavelinMove(eng::Vector3 topPoint, float startSpeed, eng::Vector3 targetPoint,
                                  float acceleration) {
    _tween.Kill();
    if (eng::FeedbackPlayer* f = _startPlayer.Get()) f->Play();
    ReturnMarker();
    if (eng::GameObject* m = _targetMarkerPrefab.Get())
        _targetMarker = eng::ObjectPool::Take(m, targetPoint, eng::QuatIdentity());
    eng::Transform& t = Moving();
    _tween = eng::Tweens::Move(&t, topPoint, RiseTime(eng::Distance(topPoint, t.Position()), startSpeed))
                 .SetEase(eng::Ease::OutQuad)
                 .OnComplete([this, targetPoint, acceleration] { Dive(targetPoint, acceleration); });
}

void TweenProjectile::Dive(eng::Vector3 target, float acceleration) {
    if (eng::FeedbackPlayer* f = _attackStartPlayer.Get()) f->Play();
    eng::Transform& t = Moving();
    // On top of the target there is no direction to look in, so the heading is kept.
    if (eng::SqrMagnitude(target - t.Position()) > 1e-12f) t.LookAt(target);
    _tween = eng::Tweens::Move(&t, target, DiveTime(eng::Distance(target, t.Position()), acceleration))
                 .SetEase(eng::Ease::InQuad)
                 .SetDelay(kHang)
                 .OnComplete([this] { Arrive(); });
}

void TweenProjectile::Arrive() {
    OnHit.Raise();
    if (Explosible* e = Explosible_.Get()) e->ExplodeWithDelay();
    ReturnMarker();
}

void TweenProjectile::OnDisable() {
    // A tween left running would go on to dive and set off the explosive of a disabled projectile.
    _tween.Kill();
    ReturnMarker();
}

void TweenProjectile::ReturnMarker() {
    eng::GameObject* m = _targetMarker.Get();
    // Cleared first, so a repeated call cannot return the same marker twice.
    _targetMarker = nullptr;
    if (m) eng::ObjectPool::Return(m);
}
