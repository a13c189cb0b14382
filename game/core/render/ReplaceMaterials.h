#pragma once
// Swaps one renderer's materials for another set (a preview turning into its dissolve look).
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/render/ReplaceMaterialsAbstract.h"

class ReplaceMaterials : public ReplaceMaterialsAbstract {
    ENG_COMPONENT(ReplaceMaterials, ReplaceMaterialsAbstract)
public:
    static void Describe(eng::Schema<ReplaceMaterials>& s);

    // Settings
    eng::Ref<eng::Renderer> _renderer;
    std::vector<std::shared_ptr<eng::Material>> _materials;

    void Replace() override;
    void ReplaceExt(int bitmask) override;
};
