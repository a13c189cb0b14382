#pragma once
// Random points in a rectangle laid flat in the local x-z plane of a transform (the arena boss's
// trash volleys land there).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class RectangleCoordinates : public eng::Component {
    ENG_COMPONENT(RectangleCoordinates, eng::Component)
public:
    static void Describe(eng::Schema<RectangleCoordinates>& s);

    // Settings
    eng::Vector2 _halfSides{1, 1};  // half width along local x, half depth along local z
    eng::Ref<eng::Transform> _t;    // places the rectangle; this object when unset

    eng::Vector3 GetRandomPoint() const;
};
