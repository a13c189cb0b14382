#pragma once
// Materials: a shader name and named properties ("_BaseColor", "_BaseMap", "_Dissolve", ...),
// with texture scale and offset kept per texture property name. Shaders:
//   Lit      lit by the scene's directional light; "_BaseColor" x "_BaseMap"; "_Dissolve" (0 shown,
//            1 gone) cuts pixels whose "_Noise" value is below it, with a glowing edge; "_Form"
//            (0..1) blends into an emissive hologram look used for previews.
//   Unlit    "_BaseColor" x "_BaseMap", no lighting.
//   Line     for line renderers and particles: "_BaseColor" x "_MainTex" x "_Noise".
// A file: {"type": "Material", "shader": "Lit", "colors": {"_BaseColor": [1, 0, 0]},
//          "floats": {"_Dissolve": 0}, "textures": {"_BaseMap": {"asset": "textures/x.json"}},
//          "tiling": {"_BaseMap": [2, 2, 0, 0]}}.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Serde.h"
#include "engine/render/Texture.h"

namespace eng {

// A short list of named values; materials hold a handful, so a linear search beats a map.
template <class T>
struct NamedValues {
    std::vector<std::pair<std::string, T>> items;
    const T* Find(std::string_view name) const {
        for (auto& [n, v] : items)
            if (n == name) return &v;
        return nullptr;
    }
    void Set(std::string_view name, T value) {
        for (auto& [n, v] : items)
            if (n == name) {
                v = std::move(value);
                return;
            }
        items.emplace_back(std::string(name), std::move(value));
    }
};

template <class T>
struct Serde<NamedValues<T>> {
    static void Read(const Json& j, NamedValues<T>& m, LoadContext& ctx) {
        if (!j.is_object()) ThrowSetting("an object of named values", j);
        m.items.clear();
        for (auto& [k, v] : j.items()) {
            T value{};
            Serde<T>::Read(v, value, ctx);
            m.items.emplace_back(k, std::move(value));
        }
    }
    static Json Write(const NamedValues<T>& m, SaveContext& ctx) {
        Json o = Json::object();
        for (auto& [k, v] : m.items) o[k] = Serde<T>::Write(v, ctx);
        return o;
    }
    static void Copy(const NamedValues<T>& s, NamedValues<T>& d, CopyContext&) { d = s; }
};

enum class ShaderKind : uint8_t { Lit, Unlit, Line };
template <>
struct EnumNames<ShaderKind> {
    static constexpr const char* const list[] = {"Lit", "Unlit", "Line"};
    static constexpr const char* const* names = list;
    static constexpr int count = 3;
};

class Material : public Asset {
    ENG_ASSET(Material, Asset)
    Material() = default;
    explicit Material(ShaderKind s) : shader(s) {}

    // Settings
    ShaderKind shader = ShaderKind::Lit;
    bool transparent = false;  // alpha blended, drawn after opaque objects
    NamedValues<Color> colors;
    NamedValues<float> floats;
    NamedValues<std::shared_ptr<Texture>> textures;
    NamedValues<Vector4> tiling;  // scale x, y, offset x, y
    static void Describe(Schema<Material>& s);

    bool HasProperty(std::string_view name) const;
    Color GetColor(std::string_view name) const;  // white when unset
    void SetColor(std::string_view name, const Color& c) { colors.Set(name, c); }
    float GetFloat(std::string_view name) const;  // 0 when unset
    void SetFloat(std::string_view name, float v) { floats.Set(name, v); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) { textures.Set(name, std::move(t)); }
    Vector2 GetTextureScale(std::string_view name) const;
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& s);
    void SetTextureOffset(std::string_view name, const Vector2& o);
    Vector4 TextureST(std::string_view name) const;  // (1, 1, 0, 0) when unset

    Color color() const { return GetColor("_BaseColor"); }
    void SetColor(const Color& c) { SetColor("_BaseColor", c); }

    // A separate copy (renderer instances are made this way).
    std::shared_ptr<Material> Clone() const;
};

}  // namespace eng
