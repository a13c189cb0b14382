/*
 * Flies an object to a fixed point along a cubic Bezier curve, setting its position by hand each
 * frame. Launch places a pooled marker, builds the curve from the forward direction and the
 * target, and starts Fly. On arrival Fly raises OnHit, plays the hit feedback and activates what
 * is attached. StopMovement, which the toolgun event also calls, ends a flight without any of
 * that. Arrival, stop, relaunch and disabling all give the marker back.
 */
#include "game/arsenal/TargetedMissle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "game/arsenal/ToolgunInteraction.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/IActivatableWithAlt.h"

void TargetedMissle::Describe(eng::Schema<TargetedMissle>& s) {
    s.Field("_targetMarkerPrefab", &TargetedMissle::_targetMarkerPrefab, "marker shown at the target")
        .Field("T", &TargetedMissle::T, "the moving transform")
        .Field("_rb", &TargetedMissle::_rb, "its body, held kinematic in flight")
        .Field("_startPlayer", &TargetedMissle::_startPlayer, "plays during the flight")
        .Field("_hitPlayer", &TargetedMissle::_hitPlayer, "plays on arrival")
        .Field("Activatable", &TargetedMissle::Activatable, "activated on arrival (an explosive)")
        .Op("StopMovement", &TargetedMissle::StopMovement);
}

void TargetedMissle::OnCreate() {
    if (auto* t = GetComponent<ToolgunInteraction>()) t->OnInvoke.Add(this, &TargetedMissle::StopMovement);
}

void TargetedMissle::OnDestroy() {
    if (auto* t = GetComponent<ToolgunInteraction>()) t->OnInvoke.Remove(this, &TargetedMissle::StopMovement);
}

void TargetedMissle::OnEnable() {
    // A kinematic body is not moved by gravity or contacts, which would otherwise pull it off the
    // curve between frames.
    if (eng::Rigidbody* rb = _rb.Get()) {
        rb->SetAngularVelocity(eng::Vec3Zero);
        rb->SetVelocity(eng::Vec3Zero);
        rb->SetKinematic(true);
    }
}

void TargetedMissle::OnDisable() {
    if (eng::FeedbackPlayer* f = _startPlayer.Get()) f->Stop();
    if (eng::FeedbackPlayer* f = _hitPlayer.Get()) f->Reset();
    ReturnMarker();
}

// Returns the start, the middle of each leg and the end. For (0,0,0), (0,0,10) and (10,0,10) the
// inner points are (0,0,5) and (5,0,10), so the curve leaves along the first leg and arrives along
// the second.
std::array<eng::Vector3, 4> TargetedMissle::Path(eng::Vector3 p0, eng::Vector3 p1, eng::Vector3 p2) {
    const float d1 = eng::Distance(p0, p1);
    const float d2 = eng::Distance(p1, p2);
    // A leg of almost no length gets a zero direction instead of a division by zero; its middle
    // point is then `p1` itself.
    const eng::Vector3 u1 = d1 > 0.00001f ? (p1 - p0) / d1 : eng::Vec3Zero;
    const eng::Vector3 u2 = d2 > 0.00001f ? (p2 - p1) / d2 : eng::Vec3Zero;
    const eng::Vector3 a = p1 - u1 * (d1 / 2);
    const eng::Vector3 c = p1 + u2 * (d2 / 2);
    std::array<eng::Vector3, 4> q{};
    q[0] = p0;
    constexpr int n = 2;
    for (int i = 0; i < n; ++i) {
        // With `n` at 2, `t` is 0 and then 1, so the blend gives exactly `a` and `c`. A larger `n`
        // would run into `q[3]`, which holds the end point.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        q[static_cast<size_t>(i + 1)] = a * ((1 - t) * (1 - t)) + p1 * (2 * t * (1 - t)) + c * (t * t);
    }
    q[3] = p2;
    return q;
}

eng::Vector3 TargetedMissle::Bezier(const std::array<eng::Vector3, 4>& q, float t) {
    const float u = 1 - t;
    return q[0] * (u * u * u) + q[1] * (3 * u * u * t) + q[2] * (3 * u * t * t) + q[3] * (t * t * t);
}

void TargetedMissle::Launch(eng::Vector3 target, float speed, eng::Object*) { Launch(target, speed); }

void TargetedMissle::Launch(eng::Vector3 target, float speed) {
    eng::Transform* t = T.Get();
    if (!t) t = &transform();
    // Two routines left running would both write the position, so the old flight ends first.
    StopRoutine(_flight);
    // One marker per flight: a relaunch gives the old one back first.
    ReturnMarker();
    if (eng::GameObject* m = _targetMarkerPrefab.Get())
        _targetMarker = eng::ObjectPool::Take(m, target, eng::QuatIdentity());
    const eng::Vector3 p0 = t->Position();
    // Speed shapes the curve too: the bend lies `speed` units ahead, so a faster missile runs
    // straight for longer before it turns.
    const eng::Vector3 p1 = p0 + t->Forward() * speed;
    _trajectory = Path(p0, p1, target);
    // Measured along the two straight legs, not the curve. The rate below is progress per second:
    // speed 10 over a length of 20 gives 0.5, a flight of 2 s.
    const float length = eng::Distance(p0, p1) + eng::Distance(p1, target);
    // Speed 0 (or a zero-length path) would divide 0 by 0: fly the path at the slowest rate, or
    // arrive at once when there is no path at all.
    const float rate = length > 1e-6f ? std::max(speed, kMinSpeed) / length : 1e6f;
    _flight = StartRoutine(Fly(rate));
}

eng::Routine TargetedMissle::Fly(float rate) {
    float progress = 0;
    if (eng::FeedbackPlayer* f = _startPlayer.Get()) f->Play();
    while (progress < 1) {
        co_await eng::WaitNextFrame{};
        // A freeze adds no progress, but the routine stays alive and goes on from the same point
        // afterwards.
        if (GlobalFreezer::IsFreezed) continue;
        progress += rate * eng::Time::DeltaTime();
        eng::Transform* t = T.Get();
        (t ? *t : transform()).SetPosition(Bezier(_trajectory, progress));
    }
    if (eng::FeedbackPlayer* f = _startPlayer.Get()) f->Stop();
    OnHit.Raise();
    if (eng::FeedbackPlayer* f = _hitPlayer.Get()) f->Play();
    // The cast gives null for an unset reference or an object without this interface, and arrival
    // then goes on without activating anything.
    if (auto* a = dynamic_cast<IActivatableWithAlt*>(Activatable.Get())) a->Activate();
    ReturnMarker();
}

void TargetedMissle::StopMovement() {
    StopRoutine(_flight);
    _flight = {};
    if (eng::FeedbackPlayer* f = _startPlayer.Get()) f->Stop();
    ReturnMarker();
}

void TargetedMissle::ReturnMarker() {
    eng::GameObject* m = _targetMarker.Get();
    // Cleared before the return, so a later call, such as OnDisable after an arrival, finds
    // nothing and cannot give back a marker that another missile may be using by then.
    _targetMarker = nullptr;
    if (m) eng::ObjectPool::Return(m);
}
