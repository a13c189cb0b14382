#include "engine/physics/Trajectory.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"

namespace eng {

TrajectoryResult Trajectory::Predict(const Vector3& origin, const Vector3& velocity, const TrajectorySettings& s,
                                     std::span<Vector3> points) {
    TrajectoryResult r;
    if (points.empty()) return r;
    points[0] = origin;
    r.count = 1;
    float dt = s.timeStep > 1e-4f ? s.timeStep : 1e-4f;
    Vector3 g = s.useWorldGravity ? Physics::Gravity() : s.gravity;
    // The body's own drag: v *= 1 / (1 + drag dt) per step, as the solver applies it.
    float damp = 1.0f / (1.0f + std::max(s.drag, 0.0f) * dt);
    // A sweep skips what it starts inside: a ball launched from within a wall hits it at once.
    if (s.radius > 0) {
        Collider* inside[1] = {};
        if (Physics::OverlapSphere(origin, s.radius, inside, 1, s.layerMask, s.triggers) > 0) {
            r.hit = true;
            r.hitInfo.point = origin;
            r.hitInfo.normal = SqrMagnitude(velocity) > 0 ? -Normalized(velocity) : Vec3Up;
            r.hitInfo.collider = inside[0];
            return r;
        }
    }
    Vector3 p = origin, v = velocity;
    for (size_t i = 1; i < points.size(); ++i) {
        v = (v + g * dt) * damp;
        Vector3 next = p + v * dt;
        Vector3 seg = next - p;
        float len = Magnitude(seg);
        if (len > 1e-6f) {
            Vector3 dir = seg / len;
            RaycastHit h;
            bool hit = s.radius > 0 ? Physics::SphereCast(p, s.radius, dir, h, len, s.layerMask, s.triggers)
                                    : Physics::Raycast(p, dir, h, len, s.layerMask, s.triggers);
            if (hit) {
                // A swept sphere stops where its centre is, not at the contact.
                points[i] = s.radius > 0 ? p + dir * h.distance : h.point;
                r.count = static_cast<int>(i) + 1;
                r.hit = true;
                r.hitInfo = h;
                return r;
            }
        }
        points[i] = next;
        p = next;
        r.count = static_cast<int>(i) + 1;
    }
    return r;
}

}  // namespace eng
