/*
 * Holds the step shared by the swaps: assign the new materials, then carry colour or texture over
 * from the old ones.
 */
#include "game/core/render/ReplaceMaterialsAbstract.h"

#include <algorithm>

void ReplaceMaterialsAbstract::Describe(eng::Schema<ReplaceMaterialsAbstract>& s) {
    s.Op("Replace", &ReplaceMaterialsAbstract::Replace).Op("ReplaceExt", &ReplaceMaterialsAbstract::ReplaceExt);
}

void ReplaceMaterialsAbstract::SetKeeping(eng::Renderer& r, std::vector<std::shared_ptr<eng::Material>> mats,
                                          int bitmask) {
    // Copied before the swap, since the old materials could not be read from the renderer
    // afterwards.
    const std::vector<std::shared_ptr<eng::Material>> old = r.SharedMaterials();
    r.SetMaterials(std::move(mats));
    if ((bitmask & (kKeepColor | kKeepTexture)) == 0) return;
    const auto& fresh = r.GetMaterials();
    // Slots pair up by index: with three old and two new materials, slots 0 and 1 are carried
    // over.
    const size_t n = std::min(old.size(), fresh.size());
    for (size_t i = 0; i < n; ++i) {
        if (!old[i] || !fresh[i]) continue;
        if (bitmask & kKeepColor) fresh[i]->SetColor("_BaseColor", old[i]->GetColor("_BaseColor"));
        if (bitmask & kKeepTexture) fresh[i]->SetTexture("_BaseMap", old[i]->GetTexture("_BaseMap"));
    }
}
