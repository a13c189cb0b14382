/*
 * Reads, writes and copies the list entries as small JSON objects holding one component reference,
 * and switches a chosen entry by setting that component's enabled flag. Callers find the
 * registered toggler through Instance.
 */
#include "game/core/render/RenderFeatureToggler.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

void eng::Serde<RenderFeatureToggle>::Read(const Json& j, RenderFeatureToggle& m, LoadContext& ctx) {
    if (!j.is_object()) ThrowSetting("a render feature toggle ({\"feature\": ref})", j);
    // An unknown key is an error, so a misspelt setting does not pass unnoticed.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "feature") throw SettingError("unknown render feature toggle setting '" + it.key() + "' (expected feature)");
    // The key may be left out; the reference then keeps the value it had.
    if (j.contains("feature")) Serde<Ref<Component>>::Read(j["feature"], m.feature, ctx);
}

// Writes the same single key that Read accepts, so saved data loads again.
eng::Json eng::Serde<RenderFeatureToggle>::Write(const RenderFeatureToggle& m, SaveContext& ctx) {
    return Json{{"feature", Serde<Ref<Component>>::Write(m.feature, ctx)}};
}

void eng::Serde<RenderFeatureToggle>::Copy(const RenderFeatureToggle& s, RenderFeatureToggle& d, CopyContext& ctx) {
    Serde<Ref<Component>>::Copy(s.feature, d.feature, ctx);
}

void RenderFeatureToggler::Describe(eng::Schema<RenderFeatureToggler>& s) {
    s.Field("renderFeatures", &RenderFeatureToggler::renderFeatures, "the switchable features, by index")
        .Field("pipelineAsset", &RenderFeatureToggler::pipelineAsset, "not read")
        .Op("FeatureOn", &RenderFeatureToggler::FeatureOn)
        .Op("FeatureOff", &RenderFeatureToggler::FeatureOff);
}

void RenderFeatureToggler::OnCreate() {
    if (Instance && Instance.Get() != this) {
        eng::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void RenderFeatureToggler::FeatureSetActive(int featureIndex, bool active) {
    // The size is cast to int so that a negative index compares as signed. With two features, 0
    // and 1 pass while -1 and 2 are logged.
    if (featureIndex < 0 || featureIndex >= static_cast<int>(renderFeatures.size())) {
        eng::Log::Warning("RenderFeatureToggler: no render feature {} (it has {})", featureIndex, renderFeatures.size());
        return;
    }
    // An entry whose reference is empty is skipped without a message. Only the component is
    // switched, not its object.
    if (eng::Component* f = renderFeatures[static_cast<size_t>(featureIndex)].feature.Get()) f->SetEnabled(active);
}
