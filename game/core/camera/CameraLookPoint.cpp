/*
 * Casts a ray along the camera's forward direction each physics step, picks one hit, publishes it
 * as the static ViewPoint and ViewPointNormal, and then moves the aim targets. The body and lock
 * angle are static as well, so one SetBody call serves every instance. While there is no body,
 * OnPhysicsStep returns early and the view point keeps its last value.
 */
#include "game/core/camera/CameraLookPoint.h"

#include <cmath>

#include "engine/core/Log.h"

void CameraLookPoint::Describe(eng::Schema<CameraLookPoint>& s) {
    s.Field("_targetObject", &CameraLookPoint::_targetObject,
            "aim target on the look point, drifting ahead of the body when the camera turns away")
        .Field("_targetObjectNoLock", &CameraLookPoint::_targetObjectNoLock, "aim target always on the look point")
        .Field("_layerMask", &CameraLookPoint::_layerMask, "layers the look ray hits");
}

void CameraLookPoint::SetBody(eng::Transform* body, float lockAngle) {
    eng::Log::Info("SetCharacter");
    _body = body;
    _lockAngle = lockAngle;
}

float CameraLookPoint::TurnAngle(const eng::Quaternion& a, const eng::Quaternion& b) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
    // keeps rounding from making acos return NaN. A dot of 0.7071 gives 2 * 45 = 90 degrees.
    float m = std::fmin(std::fabs(dot), 1.0f);
    if (m > 0.999999f) return 0.0f;
    return 2.0f * std::acos(m) * 57.29578f;
}

int CameraLookPoint::ChooseHit(std::span<const eng::RaycastHit> hits) {
    if (hits.empty()) return -1;
    int best = -1;
    for (int i = 0; i < static_cast<int>(hits.size()); ++i) {
        float d = hits[static_cast<size_t>(i)].distance;
        // Hits at 1, 7 and 5 give index 2; hits at 1 and 2, both under the minimum, give index 0.
        if (d >= kMinHitDistance && (best < 0 || d < hits[static_cast<size_t>(best)].distance)) best = i;
    }
    return best < 0 ? 0 : best;
}

void CameraLookPoint::OnStart() { _t = &transform(); }

void CameraLookPoint::OnPhysicsStep() {
    eng::Transform* body = _body.Get();
    if (!body || !_t) return;

    eng::Vector3 origin = _t->Position();
    _ray.origin = origin;
    _ray.direction = eng::Normalized(_t->Forward());
    int count = eng::Physics::RaycastAll(_ray, _raycastHits.data(), kMaxHits, kRayLength, _layerMask,
                                         eng::QueryTriggerInteraction::Ignore);
    float angle = TurnAngle(_t->Rotation(), body->Rotation());

    int chosen = ChooseHit(std::span<const eng::RaycastHit>(_raycastHits.data(), static_cast<size_t>(count)));
    if (chosen >= 0) {
        hit = _raycastHits[static_cast<size_t>(chosen)];
        ViewPoint = hit.point;
        ViewPointNormal = hit.normal;
    } else {
        ViewPoint = origin + _ray.direction * kNoHitDistance;
        ViewPointNormal = eng::Vec3Zero;
    }

    if (eng::Transform* t = _targetObjectNoLock.Get()) t->SetPosition(ViewPoint);
    if (eng::Transform* t = _targetObject.Get()) {
        if (angle <= _lockAngle) {
            t->SetPosition(ViewPoint);
        } else {
            eng::Vector3 ahead = body->Position() + body->Forward() * kAheadOfBody;
            // Each step closes 1% of the remaining gap, so the target slows as it nears.
            t->SetPosition(eng::Lerp(t->Position(), ahead, kDriftPerStep));
        }
    }
}
