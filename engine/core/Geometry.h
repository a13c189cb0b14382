/*
 * Holds a box as centre and half size, so work on corners goes through Min and Max and back
 * through SetMinMax, while a ray is an origin and a unit direction.
 */
#pragma once
// Rays and axis-aligned boxes in our frame, shared by rendering, physics queries and game code.
#include "engine/core/Math.h"

namespace eng {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // unit length
    Ray() = default;
    // Normalized gives zero for a near-zero d, and GetPoint then stays at the origin.
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Normalized(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};  // half the size
    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    void SetMinMax(const Vector3& mn, const Vector3& mx) {
        center = (mn + mx) * 0.5f;
        extents = (mx - mn) * 0.5f;
    }
    // Only grows the box: a default Bounds is a point at zero, so zero stays inside whatever is
    // added.
    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
    void Encapsulate(const Bounds& b) {
        SetMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max()));
    }
    // Points exactly on a face count as inside.
    bool Contains(const Vector3& p) const {
        Vector3 mn = Min(), mx = Max();
        return p.x >= mn.x && p.y >= mn.y && p.z >= mn.z && p.x <= mx.x && p.y <= mx.y && p.z <= mx.z;
    }
};

}  // namespace eng
