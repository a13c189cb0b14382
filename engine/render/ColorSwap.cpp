/*
 * Matches each renderer's colour against a list and writes the paired replacement to both the
 * renderer and its material, once at creation and again whenever Apply() is called.
 */
#include "engine/render/ColorSwap.h"

#include <cmath>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {
// Colours from files round the same way; a small tolerance keeps hand-typed ones matching.
bool Same(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}
}  // namespace

void ColorSwap::Describe(Schema<ColorSwap>& s) {
    s.Field("from", &ColorSwap::from, "renderer colours to replace")
        .Field("to", &ColorSwap::to, "their replacements, one per entry of from");
}

void ColorSwap::OnCreate() {
    if (from.size() != to.size())
        Log::Warning("ColorSwap on {}: {} colours to replace but {} replacements; the extra ones are ignored",
                     gameObject().Name(), from.size(), to.size());
    Apply();
}

int ColorSwap::Apply() {
    std::vector<Renderer*> renderers;
    GetComponentsInChildren<Renderer>(renderers, true);
    // Unequal lists are cut to the shorter one, so no index runs past either.
    size_t n = std::min(from.size(), to.size());
    int changed = 0;
    for (Renderer* r : renderers) {
        for (size_t i = 0; i < n; ++i) {
            if (!Same(r->color, from[i])) continue;
            std::shared_ptr<Material> m = r->SharedMaterial();
            // Leaves the renderer's colour as it is too, and does not count it as changed.
            if (m && !Assets::PathOf(m.get()).empty()) break;  // an asset's look, not the colour's
            r->color = to[i];
            if (m) r->GetMaterial()->SetColor(to[i]);
            ++changed;
            // One swap per renderer: with red to blue and blue to green, red ends blue. A second
            // Apply() would then turn it green.
            break;
        }
    }
    return changed;
}

}  // namespace eng
