#pragma once
// A skin worn on the body: its renderers replace or join the body's parts and its loose pieces
// move onto the body's bones. Removing it shows the replaced parts again; the additional
// renderers' objects go with the implant's own destruction.
#include <vector>

#include "game/player/BodyImplant.h"
#include "game/player/CharRenderersController.h"
#include "game/player/RendererMap.h"

class BodySkin : public BodyImplant {
    ENG_COMPONENT(BodySkin, BodyImplant)
public:
    static void Describe(eng::Schema<BodySkin>& s);

    // Settings
    std::vector<RendererMap> _replaceRenderers;
    std::vector<RendererMap> _additionalRenderers;
    std::vector<eng::Ref<eng::Transform>> _notSkinnedElements;

    // State
    eng::Ref<eng::SkinnedMeshRenderer> _sourceRenderer;
    eng::Ref<CharRenderersController> _charRenderersController;

    void Setup(BodyController* bodyController) override;
    void Disable() override;
};
