/*
 * Flashes a bot's renderers when it takes damage and raises static events at creation and death.
 * Creation stores the material each renderer starts with; a hit swaps in the shared damage
 * material, and a timed call puts the stored ones back.
 */
#include "game/bots/BotHealth.h"

eng::Event<> BotHealth::OnBotSpawned;
eng::Event<> BotHealth::OnBotDestroyed;

void BotHealth::Describe(eng::Schema<BotHealth>& s) {
    s.Field("_renderer", &BotHealth::_renderer, "main renderer that flashes on a hit")
        .Field("_renderers", &BotHealth::_renderers, "further renderers that flash")
        .Field("_damageMaterial", &BotHealth::_damageMaterial, "flash material")
        .Op("ReturnDefaultMaterial", &BotHealth::ReturnDefaultMaterial);
}

namespace {
// The renderer's own copy, so putting it back restores exactly this renderer's look.
std::shared_ptr<eng::Material> OwnMaterial(eng::Renderer* r) {
    if (!r) return nullptr;
    // Called for its effect on the materials list, which is read next; the result is dropped.
    r->GetMaterial();
    return r->materials.empty() ? nullptr : r->materials[0];
}
}  // namespace

void BotHealth::OnCreate() {
    Health::OnCreate();
    _defaultMaterial = OwnMaterial(_renderer.Get());
    _defaultMaterials.clear();
    // A missing renderer still stores a null, so both lists keep matching indices.
    for (auto& r : _renderers) _defaultMaterials.push_back(OwnMaterial(r.Get()));
    if (!_damageMaterial) {
        _damageMaterial = std::make_shared<eng::Material>();
        _damageMaterial->SetColor(eng::Color{1, 0.1f, 0.1f, 1});
    }
    OnBotSpawned.Raise();
}

void BotHealth::TakeDamageHandler() {
    Health::TakeDamageHandler();
    if (eng::Renderer* r = _renderer.Get()) r->SetSharedMaterial(_damageMaterial);
    for (auto& ref : _renderers)
        if (eng::Renderer* r = ref.Get()) r->SetSharedMaterial(_damageMaterial);
    // The flash lasts 0.15 s; the string must match the name registered in Describe.
    Invoke("ReturnDefaultMaterial", 0.15f);
}

void BotHealth::ReturnDefaultMaterial() {
    if (eng::Renderer* r = _renderer.Get(); r && _defaultMaterial) r->SetSharedMaterial(_defaultMaterial);
    for (size_t i = 0; i < _renderers.size() && i < _defaultMaterials.size(); ++i)
        if (eng::Renderer* r = _renderers[i].Get(); r && _defaultMaterials[i]) r->SetSharedMaterial(_defaultMaterials[i]);
}

void BotHealth::DeathHandler() {
    // Read before the base handler runs, so a repeated call on a dead bot doesn't raise the event
    // again.
    const bool wasDead = IsDead;
    Health::DeathHandler();
    if (!wasDead) OnBotDestroyed.Raise();
}
