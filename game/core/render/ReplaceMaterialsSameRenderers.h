#pragma once
// Swaps the materials of several renderers for one set; with ReplaceExt each renderer keeps its
// own number of slots (at most the set's length).
#include <memory>
#include <vector>

#include "game/core/render/ReplaceMaterialsAbstract.h"

class ReplaceMaterialsSameRenderers : public ReplaceMaterialsAbstract {
    ENG_COMPONENT(ReplaceMaterialsSameRenderers, ReplaceMaterialsAbstract)
public:
    static void Describe(eng::Schema<ReplaceMaterialsSameRenderers>& s);

    // Settings
    std::vector<eng::Ref<eng::Renderer>> _renderers;
    std::vector<std::shared_ptr<eng::Material>> _materials;

    void Replace() override;
    void ReplaceExt(int bitmask) override;
};
