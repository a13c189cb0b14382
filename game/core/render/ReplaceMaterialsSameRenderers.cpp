/*
 * Applies one material list to each renderer that still exists, whole in Replace and cut to the
 * slot count in ReplaceExt.
 */
#include "game/core/render/ReplaceMaterialsSameRenderers.h"

#include <algorithm>

void ReplaceMaterialsSameRenderers::Describe(eng::Schema<ReplaceMaterialsSameRenderers>& s) {
    s.Field("_renderers", &ReplaceMaterialsSameRenderers::_renderers, "the renderers whose materials are swapped")
        .Field("_materials", &ReplaceMaterialsSameRenderers::_materials, "the materials they get");
}

void ReplaceMaterialsSameRenderers::Replace() {
    for (auto& ref : _renderers)
        if (eng::Renderer* r = ref.Get()) r->SetMaterials(_materials);
}

void ReplaceMaterialsSameRenderers::ReplaceExt(int bitmask) {
    for (auto& ref : _renderers) {
        eng::Renderer* r = ref.Get();
        if (!r) continue;
        // From a set of three, a renderer with two slots gets the first two, and one with four
        // slots gets all three.
        const size_t n = std::min(static_cast<size_t>(r->MaterialCount()), _materials.size());
        SetKeeping(*r, {_materials.begin(), _materials.begin() + static_cast<long>(n)}, bitmask);
    }
}
