/*
 * Stores a line's points by index and works out where they lie in the world. WorldPoint is the
 * single step where local points pass through the object's transform, and WorldBounds is built on
 * it.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/Geometry.h"

namespace eng {

void LineRenderer::Describe(Schema<LineRenderer>& s) {
    s.Field("positions", &LineRenderer::positions, "the points");
    s.Field("useWorldSpace", &LineRenderer::useWorldSpace, "points in world space, else in the object's space");
    s.Field("loop", &LineRenderer::loop, "join the last point to the first");
    s.Field("startWidth", &LineRenderer::startWidth, "width at the first point");
    s.Field("endWidth", &LineRenderer::endWidth, "width at the last point");
    s.Field("widthMultiplier", &LineRenderer::widthMultiplier, "scales both widths");
    s.Field("startColor", &LineRenderer::startColor, "colour at the first point");
    s.Field("endColor", &LineRenderer::endColor, "colour at the last point");
}

// An index outside the list is ignored; the list grows only through SetPositionCount or direct
// edits of `positions`.
void LineRenderer::SetPosition(int i, const Vector3& p) {
    if (i >= 0 && i < PositionCount()) positions[static_cast<size_t>(i)] = p;
}
Vector3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < PositionCount() ? positions[static_cast<size_t>(i)] : Vec3Zero;
}
Vector3 LineRenderer::WorldPoint(int i) const {
    Vector3 p = GetPosition(i);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::WorldBounds() const {
    if (positions.empty()) return render::MakeBounds(transform().Position(), Vec3Zero);
    Bounds b = render::MakeBounds(WorldPoint(0), Vec3Zero);
    for (int i = 1; i < PositionCount(); ++i) render::Encapsulate(b, WorldPoint(i));
    // Half the wider end pads the box on each side: widths 0.1 and 0.3 with a multiplier of -2
    // give 0.3 * 0.5 * 2 = 0.3. The absolute value keeps a negative multiplier from shrinking the
    // box.
    float w = std::max(startWidth, endWidth) * 0.5f * std::fabs(widthMultiplier);
    b.extents += Vector3(w, w, w);
    return b;
}

}  // namespace eng
