/*
 * Draws a point evenly from a flat rectangle around a transform's origin and returns it in world
 * space.
 */
#include "game/bosses/RectangleCoordinates.h"

#include "engine/core/Random.h"

void RectangleCoordinates::Describe(eng::Schema<RectangleCoordinates>& s) {
    s.Field("_halfSides", &RectangleCoordinates::_halfSides, "half width (local x) and half depth (local z)")
        .Field("_t", &RectangleCoordinates::_t, "places the rectangle; this object when unset");
}

eng::Vector3 RectangleCoordinates::GetRandomPoint() const {
    // x before z: a seeded run lands the same points.
    const float x = eng::Random::Range(-_halfSides.x, _halfSides.x);
    const float z = eng::Random::Range(-_halfSides.y, _halfSides.y);
    // TransformPoint applies rotation and scale too, so half sides of 2 and 3 cover 4 by 6 units
    // at scale 1.
    const eng::Transform* t = _t ? _t.Get() : &transform();
    return t->TransformPoint(eng::Vector3(x, 0, z));
}
