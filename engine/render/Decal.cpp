#include "engine/render/Decal.h"

#include "engine/render/Geometry.h"
#include "engine/render/Registry.h"
#include "engine/render/RenderMath.h"

namespace eng {

void Decal::Describe(Schema<Decal>& s) { s.Field("size", &Decal::size, "width and height in metres"); }

void Decal::OnCreate() {
    Renderer::OnCreate();
    GetMaterial()->transparent = true;
}

Bounds Decal::WorldBounds() const {
    Bounds local = render::MakeBounds(Vec3Zero, Vector3(size.x, size.y, 0.01f));
    return render::TransformBounds(local, transform().LocalToWorld());
}

void Outline::Describe(Schema<Outline>& s) {
    s.Field("outlineColor", &Outline::outlineColor, "rim colour");
    s.Field("outlineWidth", &Outline::outlineWidth, "rim width, metres");
}
const std::vector<Outline*>& Outline::All() { return render::Registry<Outline>::List(); }
void Outline::OnEnable() { render::Registry<Outline>::Add(this); }
void Outline::OnDisable() { render::Registry<Outline>::Remove(this); }

const std::vector<Renderer*>& Outline::Targets() {
    _targets.clear();
    GetComponentsInChildren(_targets);
    return _targets;
}

}  // namespace eng
