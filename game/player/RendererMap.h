/*
 * Ties a body part tag to the renderer standing for it and tells the serializer how such a pair is
 * read from JSON, written back and copied.
 */
#pragma once
// One body part and the renderer a skin puts there.
#include "engine/core/Serde.h"
#include "engine/render/Renderer.h"
#include "game/player/CharRendererElements.h"

struct RendererMap {
    CharRendererElements Element = CharRendererElements::Body;
    eng::Ref<eng::Renderer> Renderer;
};

template <>
struct eng::Serde<RendererMap> {
    static void Read(const Json& j, RendererMap& m, LoadContext& ctx) {
        if (!j.is_object()) ThrowSetting("a renderer map record (an object)", j);
        // An unknown key throws, so a misspelled one is not silently passed over with the member
        // left at its default.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "Element" && it.key() != "Renderer")
                throw SettingError("unknown renderer map key \"" + it.key() + "\"");
        // Either key may be absent: the member then keeps the value it came in with.
        if (j.contains("Element")) Serde<CharRendererElements>::Read(j["Element"], m.Element, ctx);
        if (j.contains("Renderer")) Serde<Ref<eng::Renderer>>::Read(j["Renderer"], m.Renderer, ctx);
    }
    static Json Write(const RendererMap& m, SaveContext& ctx) {
        return Json{{"Element", Serde<CharRendererElements>::Write(m.Element, ctx)},
                    {"Renderer", Serde<Ref<eng::Renderer>>::Write(m.Renderer, ctx)}};
    }
    static void Copy(const RendererMap& s, RendererMap& d, CopyContext& ctx) {
        d.Element = s.Element;
        // Unlike the enum, a plain value, the reference goes through its own Serde so that the
        // copy context takes part.
        Serde<Ref<eng::Renderer>>::Copy(s.Renderer, d.Renderer, ctx);
    }
};
