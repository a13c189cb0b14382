/*
 * Makes a bot pass for a building preview by switching off its behaviour and then painting its
 * renderers with one material.
 */
#include "game/building/BotAsBuilding.h"

#include "engine/core/GameObject.h"
#include "game/bots/BotBehaviour.h"

void BotAsBuilding::Describe(eng::Schema<BotAsBuilding>& s) {
    s.Field("_botBehaviour", &BotAsBuilding::_botBehaviour, "the bot (default: the one beside it)")
        .Field("_renderer", &BotAsBuilding::_renderer, "painted with the ghost material (default: all below it)");
}

void BotAsBuilding::SetToPreview(const std::shared_ptr<eng::Material>& previewMaterial) {
    BotBehaviour* bot = _botBehaviour ? _botBehaviour.Get() : GetComponent<BotBehaviour>();
    if (bot) {
        bot->Deactivate();
        bot->SetToPreview();
        bot->KillRagdoll();
    }
    // Without a material the bot is still deactivated but its renderers are left as they are.
    if (!previewMaterial) return;
    if (_renderer.empty()) {
        std::vector<eng::Renderer*> all;
        GetComponentsInChildren(all, true);
        for (eng::Renderer* r : all) r->SetMaterials({previewMaterial});
        return;
    }
    // Once the list has entries only those are painted; empty handles are skipped, with no
    // fall-back to the children.
    for (auto& ref : _renderer)
        if (eng::Renderer* r = ref.Get()) r->SetMaterials({previewMaterial});
}
