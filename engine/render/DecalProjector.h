#pragma once
// Places copies of decal templates (an object with a Decal on it or below it). Each template
// keeps at most its Decal's `maxLive` copies alive: once that many are out, the oldest copy is
// moved to the new spot instead of a new one being made, so a steady stream of bullet holes
// allocates nothing. Main thread only.
#include <cstddef>

#include "engine/core/Math.h"

namespace eng {

class Decal;
class GameObject;
class Transform;
struct RaycastHit;

class DecalProjector {
public:
    // At a pose (the decal's forward goes into the surface); optionally parented, keeping the pose.
    static Decal* Project(GameObject* decalTemplate, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
    // Onto a surface that a query hit, facing into it along the hit normal. Refused (null) unless
    // the hit collider's object is marked static: moving things do not keep marks.
    static Decal* ProjectOnSurface(GameObject* decalTemplate, const RaycastHit& hit);

    // Live copies of a template.
    static int LiveCount(GameObject* decalTemplate);
    // Every template together: live copies, and the most that may live (the sum of the caps).
    struct Totals {
        size_t live = 0, cap = 0;
    };
    static Totals Count();
    // Forgets every template's copies (they stay in the scene).
    static void Reset();
};

}  // namespace eng
