/*
 * Keeps a material's properties in separate lists by name and answers lookups with a neutral
 * default when a name is unset. Scale and offset share one Vector4 per texture name, so each
 * setter reads the current value through TextureST and writes back the half it does not own.
 */
#include "engine/render/Material.h"

namespace eng {

void Material::Describe(Schema<Material>& s) {
    s.Field("shader", &Material::shader, "Lit, Unlit or Line");
    s.Field("transparent", &Material::transparent, "alpha blended, drawn after opaque objects");
    s.Field("colors", &Material::colors, "colour properties by name");
    s.Field("floats", &Material::floats, "float properties by name");
    s.Field("textures", &Material::textures, "texture properties by name");
    s.Field("tiling", &Material::tiling, "per texture property: [scale x, scale y, offset x, offset y]");
}

bool Material::HasProperty(std::string_view n) const {
    // Tiling is not searched, so a name with only a scale or offset does not count as a property.
    return colors.Find(n) || floats.Find(n) || textures.Find(n);
}

Color Material::GetColor(std::string_view n) const {
    const Color* c = colors.Find(n);
    return c ? *c : Color{1, 1, 1, 1};
}

float Material::GetFloat(std::string_view n) const {
    const float* f = floats.Find(n);
    return f ? *f : 0.0f;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
    // Null comes back both for an unset name and for one set to null; HasProperty tells them
    // apart.
    const auto* t = textures.Find(n);
    return t ? *t : nullptr;
}

Vector4 Material::TextureST(std::string_view n) const {
    const Vector4* v = tiling.Find(n);
    return v ? *v : Vector4(1, 1, 0, 0);
}
Vector2 Material::GetTextureScale(std::string_view n) const {
    Vector4 v = TextureST(n);
    return {v.x, v.y};
}
Vector2 Material::GetTextureOffset(std::string_view n) const {
    Vector4 v = TextureST(n);
    return {v.z, v.w};
}
void Material::SetTextureScale(std::string_view n, const Vector2& s) {
    Vector4 v = TextureST(n);
    tiling.Set(n, {s.x, s.y, v.z, v.w});
}
void Material::SetTextureOffset(std::string_view n, const Vector2& o) {
    Vector4 v = TextureST(n);
    tiling.Set(n, {v.x, v.y, o.x, o.y});
}

// The property lists are copied, so edits to the clone leave the source alone. Textures are shared
// pointers, so both materials still refer to the same texture objects.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>();
    m->shader = shader;
    m->transparent = transparent;
    m->colors = colors;
    m->floats = floats;
    m->textures = textures;
    m->tiling = tiling;
    m->SetName(Name() + " (Instance)");
    return m;
}

}  // namespace eng
