/*
 * Sets up a decal's transparent material and answers whether its target lets it show and what
 * space it fills.
 */
#include "engine/render/Decal.h"

#include "engine/core/GameObject.h"
#include "engine/render/Geometry.h"
#include "engine/render/RenderMath.h"

namespace eng {

void Decal::Describe(Schema<Decal>& s) {
    s.Field("size", &Decal::size, "width and height in metres");
    s.Field("projectionDistance", &Decal::projectionDistance, "metres the mark floats in front of the surface");
    s.Field("maxLive", &Decal::maxLive, "live copies of this template before the oldest is reused");
    s.Field("projectionTarget", &Decal::projectionTarget, "object the mark is on; hidden while it is inactive");
}

void Decal::OnCreate() {
    Renderer::OnCreate();
    GetMaterial()->transparent = true;
}

bool Decal::TargetVisible() const {
    // A target never set means always visible; one that was set but has since been destroyed hides
    // the mark.
    if (!projectionTarget.WasSet()) return true;
    GameObject* t = projectionTarget.Get();
    return t && t->ActiveInHierarchy();
}

Bounds Decal::WorldBounds() const {
    // A thin box around the quad: size 0.3 x 0.3 reaches 0.15 each way across and 0.005 in depth
    // before the transform.
    Bounds local = render::MakeBounds(Vec3Zero, Vector3(size.x, size.y, 0.01f));
    return render::TransformBounds(local, transform().LocalToWorld());
}

}  // namespace eng
