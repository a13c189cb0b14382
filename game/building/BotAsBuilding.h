#pragma once
// A buildable bot. Its preview is a bot that stands still, is never queued by the bot limiter,
// has its limbs switched off and is painted with the ghost material. Without renderers set, every
// renderer below it is painted.
#include <vector>

#include "engine/render/Renderer.h"
#include "game/building/BuildableObject.h"

class BotBehaviour;

class BotAsBuilding : public BuildableObject {
    ENG_COMPONENT(BotAsBuilding, BuildableObject)
public:
    static void Describe(eng::Schema<BotAsBuilding>& s);

    // Settings
    eng::Ref<BotBehaviour> _botBehaviour;
    std::vector<eng::Ref<eng::Renderer>> _renderer;

    void SetToPreview(const std::shared_ptr<eng::Material>& previewMaterial) override;
};
