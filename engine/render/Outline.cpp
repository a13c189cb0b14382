/*
 * Collects the renderers to be rimmed and keeps the enabled outlines in a registry that All
 * exposes. Targets merges the object's own hierarchy with the added list at each call, so neither
 * has to be kept in step with the other.
 */
#include "engine/render/Outline.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"

namespace eng {

void Outline::Describe(Schema<Outline>& s) {
    s.Field("outlineColor", &Outline::outlineColor, "rim colour");
    s.Field("outlineWidth", &Outline::outlineWidth, "rim width, metres");
    s.Field("includeChildren", &Outline::includeChildren, "also rim the renderers of this object and its children");
    s.Field("renderers", &Outline::renderers, "further renderers to rim");
}

const std::vector<Outline*>& Outline::All() { return render::Registry<Outline>::List(); }
void Outline::OnEnable() { render::Registry<Outline>::Add(this); }
void Outline::OnDisable() { render::Registry<Outline>::Remove(this); }

// Null is ignored, but duplicates are kept here; Targets filters them out.
void Outline::AddRenderer(Renderer* r) {
    if (r) renderers.emplace_back(r);
}

void Outline::AddRenderers(std::span<Renderer* const> list) {
    for (Renderer* r : list) AddRenderer(r);
}

// Removes the first match only, so a renderer added twice has to be removed twice.
void Outline::RemoveRenderer(Renderer* r) {
    auto it = std::find_if(renderers.begin(), renderers.end(), [&](const Ref<Renderer>& e) { return e.Get() == r; });
    if (it != renderers.end()) renderers.erase(it);
}

void Outline::ClearRenderers() {
    while (!renderers.empty()) renderers.pop_back();
}

// The result refers to a member buffer that the next call refills, so copy it if it must last
// longer.
const std::vector<Renderer*>& Outline::Targets() {
    _targets.clear();
    if (includeChildren) GetComponentsInChildren(_targets);
    for (const Ref<Renderer>& r : renderers) {
        Renderer* p = r.Get();
        // A renderer found through the hierarchy and also added by hand is listed once.
        if (p && std::find(_targets.begin(), _targets.end(), p) == _targets.end()) _targets.push_back(p);
    }
    // Dead entries go, so a list fed every grab does not grow without end.
    std::erase_if(renderers, [](const Ref<Renderer>& e) { return !e.Get(); });
    return _targets;
}

}  // namespace eng
