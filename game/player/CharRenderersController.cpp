/*
 * Keeps a base, a replacement and an additional renderer slot for each body part and decides which
 * of them is shown. Replacing a part switches its base off, and resetting it switches the base on
 * again; showing or hiding a part goes to the replacement when there is one. OnCreate sizes the
 * slot lists, and the methods that fill or clear slots do nothing until then.
 */
#include "game/player/CharRenderersController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void CharRenderersController::Describe(eng::Schema<CharRenderersController>& s) {
    s.Field("_baseRenderers", &CharRenderersController::_baseRenderers,
            "the body's renderers: LegLD, LegLU, LegRD, LegRU, Body, ArmLU, ArmLD, ArmRU, ArmRD, Head");
}

void CharRenderersController::OnCreate() {
    // A duplicate returns before its slot lists are sized, so later writes to it are ignored.
    if (Instance && Instance.Get() != this) {
        eng::World::Get().Destroy(this);
        return;
    }
    Instance = this;
    // Keeps the renderers that were listed and pads the rest with empty slots, so a short list is
    // accepted.
    _baseRenderers.resize(kCount);
    _replaceRenderers.assign(kCount, nullptr);
    _additionalRenderers.assign(kCount, nullptr);
}

void CharRenderersController::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the first controller.
    if (Instance.Get() == this) Instance = nullptr;
}

// A part is its renderer and the small pieces under it (caps, a shoe, the eyes).
void CharRenderersController::SetPartEnabled(eng::Renderer* r, bool on) {
    // Callers pass empty slots freely, such as a part with no additional renderer.
    if (!r) return;
    r->SetEnabled(on);
    std::vector<eng::Renderer*> pieces;
    r->GetComponentsInChildren(pieces, true);
    for (eng::Renderer* piece : pieces) piece->SetEnabled(on);
}

eng::Renderer* CharRenderersController::Base(CharRendererElements e) const {
    // The size check matters for calls made before OnCreate has sized the list.
    return Valid(e) && Index(e) < _baseRenderers.size() ? _baseRenderers[Index(e)].Get() : nullptr;
}
eng::Renderer* CharRenderersController::Replacement(CharRendererElements e) const {
    return Valid(e) && Index(e) < _replaceRenderers.size() ? _replaceRenderers[Index(e)].Get() : nullptr;
}
eng::Renderer* CharRenderersController::Additional(CharRendererElements e) const {
    return Valid(e) && Index(e) < _additionalRenderers.size() ? _additionalRenderers[Index(e)].Get() : nullptr;
}

void CharRenderersController::ReplaceElement(CharRendererElements e, eng::Renderer* r) {
    if (!Valid(e) || _replaceRenderers.size() != kCount || Replacement(e) || !r) return;
    _replaceRenderers[Index(e)] = r;
    eng::Renderer* base = Base(e);
    // The base's state has to be read before the next line switches it off. This way a part that
    // was hidden stays hidden when a skin replaces it.
    SetPartEnabled(r, base ? base->Enabled() : true);
    SetPartEnabled(base, false);
}

void CharRenderersController::ResetBaseElement(CharRendererElements e) {
    // Tests whether the slot was filled, not whether its renderer is still there as ReplaceElement
    // does. A part that was never replaced keeps its current visibility.
    if (!Valid(e) || _replaceRenderers.size() != kCount || !_replaceRenderers[Index(e)].WasSet()) return;
    // The base is shown whatever state the replacement was in, and the replacement's own renderers
    // are not touched.
    SetPartEnabled(Base(e), true);
    _replaceRenderers[Index(e)] = nullptr;
}

void CharRenderersController::SetAdditionalRenderer(CharRendererElements e, eng::Renderer* r) {
    if (Valid(e) && _additionalRenderers.size() == kCount) _additionalRenderers[Index(e)] = r;
}

void CharRenderersController::RemoveAdditionalRenderer(CharRendererElements e, bool destroyObject) {
    if (!Valid(e) || _additionalRenderers.size() != kCount) return;
    if (eng::Renderer* r = _additionalRenderers[Index(e)].Get(); r && destroyObject)
        eng::World::Get().Destroy(&r->gameObject());
    // The slot is emptied whether or not the object was destroyed.
    _additionalRenderers[Index(e)] = nullptr;
}

void CharRenderersController::SetRendererEnabled(CharRendererElements e, bool on) {
    // The base stays off while a replacement stands in for it; switching both would draw the part
    // twice.
    if (eng::Renderer* r = Replacement(e)) SetPartEnabled(r, on);
    else SetPartEnabled(Base(e), on);
    SetPartEnabled(Additional(e), on);
}

void CharRenderersController::SetAllRenderersEnabled(bool on) {
    for (int i = 0; i < kCount; ++i) SetRendererEnabled(static_cast<CharRendererElements>(i), on);
}

eng::SkinnedMeshRenderer* CharRenderersController::GetSkinnedMesh() const {
    return dynamic_cast<eng::SkinnedMeshRenderer*>(Base(CharRendererElements::LegLD));
}
