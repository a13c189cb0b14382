/*
 * Hands the configured list to the renderer, either whole or through the base class's SetKeeping.
 */
#include "game/core/render/ReplaceMaterials.h"

void ReplaceMaterials::Describe(eng::Schema<ReplaceMaterials>& s) {
    s.Field("_renderer", &ReplaceMaterials::_renderer, "the renderer whose materials are swapped")
        .Field("_materials", &ReplaceMaterials::_materials, "the materials it gets")
        .Op("Replace", &ReplaceMaterials::Replace);
}

void ReplaceMaterials::Replace() {
    if (eng::Renderer* r = _renderer.Get()) r->SetMaterials(_materials);
}

// SetKeeping takes the list by value, so _materials stays intact for the next call.
void ReplaceMaterials::ReplaceExt(int bitmask) {
    if (eng::Renderer* r = _renderer.Get()) SetKeeping(*r, _materials, bitmask);
}
