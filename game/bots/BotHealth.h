#pragma once
// Hit points of every bot body: a short red flash on each hit that leaves it alive, and the
// static spawn and death notifications the population keeper counts.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/damage/Health.h"

class BotHealth : public Health {
    ENG_COMPONENT(BotHealth, Health)
public:
    static void Describe(eng::Schema<BotHealth>& s);

    static eng::Event<> OnBotSpawned;
    static eng::Event<> OnBotDestroyed;

    void TakeDamageHandler() override;
    void DeathHandler() override;
    void ReturnDefaultMaterial();

protected:
    void OnCreate() override;

private:
    // Settings
    eng::Ref<eng::Renderer> _renderer;
    std::vector<eng::Ref<eng::Renderer>> _renderers;
    std::shared_ptr<eng::Material> _damageMaterial;
    // State
    std::shared_ptr<eng::Material> _defaultMaterial;
    std::vector<std::shared_ptr<eng::Material>> _defaultMaterials;
};
