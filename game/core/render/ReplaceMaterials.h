#pragma once
// Swaps one renderer's materials for another set (a preview turning into its dissolve look).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class ReplaceMaterials : public eng::Component {
    ENG_COMPONENT(ReplaceMaterials, eng::Component)
public:
    static void Describe(eng::Schema<ReplaceMaterials>& s);

    // Settings
    eng::Ref<eng::Renderer> _renderer;
    std::vector<std::shared_ptr<eng::Material>> _materials;

    void Replace();
};
