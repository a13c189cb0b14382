/*
 * Replaces the materials of a set of renderers for a while and can put the originals back. Collect
 * builds the list that Save, Apply and TweenDissolve walk, so it comes first. Save must run before
 * Apply for the originals to be recorded, and Restore ends the swap that Save began.
 */
#include "game/player/BodyMaterialSwap.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

// The walk starts at t itself, so an object counts as below itself and a renderer on skip is left
// out too.
bool Below(const eng::Transform* t, const eng::Transform* ancestor) {
    for (; t; t = t->Parent())
        if (t == ancestor) return true;
    return false;
}

}  // namespace

void BodyMaterialSwap::Collect(const std::vector<eng::Ref<eng::Renderer>>& listed, eng::Transform* root,
                               const eng::Transform* skip) {
    _renderers.clear();
    // A non-empty list wins outright: root and skip are ignored, even if its entries all turn out
    // to be gone.
    if (!listed.empty()) {
        for (const eng::Ref<eng::Renderer>& r : listed)
            if (r) _renderers.push_back(r);
        return;
    }
    if (!root) return;
    _found.clear();
    root->gameObject().GetComponentsInChildren(_found, true);
    for (eng::Renderer* r : _found) {
        // Lines, particles and decals draw with their own shaders; only the body's meshes swap.
        if (r->Kind() != eng::RendererKind::Mesh && r->Kind() != eng::RendererKind::Skinned) continue;
        if (skip && Below(&r->transform(), skip)) continue;
        _renderers.emplace_back(r);
    }
}

void BodyMaterialSwap::Save() {
    // Until Restore, the first record stands; a second Save after Apply would otherwise record the
    // swapped-in material as the original.
    if (_swapped) return;
    _swapped = true;
    // The array only grows, so _savedCount marks the current part: after a swap of 8 renderers and
    // then one of 5, entries 5 to 7 are leftovers.
    if (_saved.size() < _renderers.size()) _saved.resize(_renderers.size());
    _savedCount = _renderers.size();
    for (size_t i = 0; i < _savedCount; ++i) {
        eng::Renderer* r = _renderers[i].Get();
        _saved[i].renderer = r;
        if (!r) continue;
        r->GetMaterials();  // own copies, so a colour made from the renderer's setting is kept too
        _saved[i].materials = r->SharedMaterials();
    }
}

void BodyMaterialSwap::Apply(const std::shared_ptr<eng::Material>& m) {
    if (!m) return;
    for (const eng::Ref<eng::Renderer>& ref : _renderers)
        if (eng::Renderer* r = ref.Get()) r->SetSharedMaterial(m);
}

void BodyMaterialSwap::Restore(const std::shared_ptr<eng::Material>& m) {
    // A given material goes on the collected renderers in place of the saved ones; with none, the
    // saved lists go back, provided Save ran.
    if (m) {
        for (const eng::Ref<eng::Renderer>& ref : _renderers)
            if (eng::Renderer* r = ref.Get()) r->SetSharedMaterial(m);
    } else if (_swapped) {
        // Goes by the saved pairs, not _renderers, so a Collect during the swap cannot mix up
        // whose materials are whose.
        for (size_t i = 0; i < _savedCount; ++i) {
            eng::Renderer* r = _saved[i].renderer.Get();
            if (r && !_saved[i].materials.empty()) r->SetMaterials(_saved[i].materials);
        }
    }
    _swapped = false;
}

void BodyMaterialSwap::TweenDissolve(float to, float duration, eng::Ease ease) {
    for (const eng::Ref<eng::Renderer>& ref : _renderers) {
        eng::Renderer* r = ref.Get();
        if (!r) continue;
        // Each material gets its own tween from its current value: with a target of 1, one at 0.2
        // and one at 0.6 arrive together, the first covering 0.8 and the second 0.4.
        for (const std::shared_ptr<eng::Material>& m : r->GetMaterials()) {
            if (!m) continue;
            // Holds its material: a swap back during the tween leaves it writing to a live copy.
            eng::Tweens::Float(r, m->GetFloat("_Dissolve"), to, duration,
                               [m](float v) { m->SetFloat("_Dissolve", v); })
                .SetEase(ease);
        }
    }
}
