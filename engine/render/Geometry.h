#pragma once
// Rays and boxes are the physics layer's types, so a ray through a screen point goes straight
// into a physics query. The box helpers the renderer needs sit beside them here.
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace eng::render {

inline Bounds MakeBounds(const Vector3& center, const Vector3& size) {
    Bounds b;
    b.center = center;
    b.extents = size * 0.5f;
    return b;
}
inline void SetMinMax(Bounds& b, const Vector3& mn, const Vector3& mx) {
    b.center = (mn + mx) * 0.5f;
    b.extents = (mx - mn) * 0.5f;
}
inline void Encapsulate(Bounds& b, const Vector3& p) { SetMinMax(b, glm::min(b.Min(), p), glm::max(b.Max(), p)); }
inline void Encapsulate(Bounds& b, const Bounds& o) { SetMinMax(b, glm::min(b.Min(), o.Min()), glm::max(b.Max(), o.Max())); }
inline Ray MakeRay(const Vector3& origin, const Vector3& direction) { return Ray{origin, Normalized(direction)}; }

}  // namespace eng::render
