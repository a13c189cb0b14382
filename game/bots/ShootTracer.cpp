/*
 * Moves a tracer along a straight path and draws the line behind it. The object must already stand
 * at its starting place when Init is called, since Init measures the path from the current
 * position. OnFrame then steps it on and counts _pathLength down, past zero into the overshoot,
 * until it goes back to the pool.
 */
#include "game/bots/ShootTracer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"

void ShootTracer::Describe(eng::Schema<ShootTracer>& s) {
    s.Field("_lineRenderer", &ShootTracer::_lineRenderer, "the streak")
        .Field("_trailTime", &ShootTracer::_trailTime, "seconds of flight the streak spans");
}

void ShootTracer::OnCreate() {
    _t = &transform();
    if (eng::LineRenderer* line = _lineRenderer.Get()) {
        line->useWorldSpace = true;
        line->SetPositionCount(2);
    }
}

void ShootTracer::OnEnable() { OnSpawn(); }
void ShootTracer::OnDisable() { OnDespawn(); }

void ShootTracer::OnSpawn() {
    if (eng::LineRenderer* line = _lineRenderer.Get()) line->SetEnabled(true);
}

void ShootTracer::OnDespawn() {
    if (eng::LineRenderer* line = _lineRenderer.Get()) line->SetEnabled(false);
}

void ShootTracer::Init(eng::Vector3 target) {
    const eng::Vector3 from = _t->Position();
    _direction = target - from;
    _pathLength = eng::Distance(from, target);
    _target = target;
    eng::ObjectPool::Return(&gameObject(), kLifeTime);
    DrawStreak();
}

void ShootTracer::OnFrame() {
    // _direction is the whole path, not a unit vector: over 30 units a frame of 0.01 s moves 30 *
    // 0.2 = 6, so five frames arrive.
    const eng::Vector3 step = _direction * (eng::Time::DeltaTime() * kSpeed);
    _t->SetPosition(_t->Position() + step);
    _pathLength -= eng::Magnitude(step);
    // A path of zero length never passes this test, as its steps are zero too; the timed return
    // from Init ends it.
    if (_pathLength < -kOvershoot) {
        eng::ObjectPool::Return(&gameObject());
        return;
    }
    DrawStreak();
}

// The tail lags the head by the trail time's share of the path, and never behind the start.
void ShootTracer::DrawStreak() {
    eng::LineRenderer* line = _lineRenderer.Get();
    if (!line) return;
    const float path = eng::Magnitude(_direction);
    const eng::Vector3 head = _t->Position();
    eng::Vector3 tail = head;
    if (path > 1e-6f) {
        const float flown = path - _pathLength;
        // At the default trail time the limit is 20 * 0.015 = 0.3 of the path, 9 of 30 units; with
        // only 6 flown the tail still sits at the start.
        const float lag = std::min(flown, path * kSpeed * _trailTime);
        tail = head - _direction * (lag / path);
    }
    line->SetPosition(0, tail);
    line->SetPosition(1, head);
}
