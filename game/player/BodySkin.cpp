/*
 * Dresses the body through the CharRenderersController and undresses it again. Setup finds the
 * controller, keeps it, gives skinned pieces the body's bones, claims the listed parts and then
 * moves the loose pieces. Disable walks the same lists against the kept controller, so the lists
 * must not change while the skin is worn.
 */
#include "game/player/BodySkin.h"

#include "engine/core/World.h"
#include "game/core/Extensions.h"
#include "game/player/BodyController.h"
#include "game/player/BonesCloneSimple.h"

void BodySkin::Describe(eng::Schema<BodySkin>& s) {
    s.Field("_replaceRenderers", &BodySkin::_replaceRenderers, "renderers that take a body part's place")
        .Field("_additionalRenderers", &BodySkin::_additionalRenderers, "renderers added to a body part")
        .Field("_notSkinnedElements", &BodySkin::_notSkinnedElements, "loose pieces moved onto the body's bones");
}

namespace {
// Plain mesh renderers and a missing source pass through untouched, so one loop can serve skinned
// and unskinned pieces.
void CopyBones(eng::Renderer* r, eng::SkinnedMeshRenderer* source) {
    auto* skinned = dynamic_cast<eng::SkinnedMeshRenderer*>(r);
    if (skinned && source) Extensions::FastCopyBonesFrom(*skinned, *source);
}
}  // namespace

void BodySkin::Setup(BodyController* bodyController) {
    BodyImplant::Setup(bodyController);
    // A controller above this object comes before the shared instance. With neither, no part is
    // claimed and the loose pieces stay where they are.
    CharRenderersController* rc = GetComponentInParent<CharRenderersController>(true);
    if (!rc) rc = CharRenderersController::Instance.Get();
    _charRenderersController = rc;
    if (!rc) return;
    _sourceRenderer = rc->GetSkinnedMesh();
    eng::SkinnedMeshRenderer* src = _sourceRenderer.Get();
    for (const RendererMap& m : _replaceRenderers) {
        CopyBones(m.Renderer.Get(), src);
        // The controller ignores this call while the part has a live replacement, so the first one
        // to claim it stays.
        rc->ReplaceElement(m.Element, m.Renderer.Get());
    }
    for (const RendererMap& m : _additionalRenderers) {
        CopyBones(m.Renderer.Get(), src);
        rc->SetAdditionalRenderer(m.Element, m.Renderer.Get());
    }
    // An unskinned body gives a null source, and the bones are then looked up by name in the
    // hierarchy under the controller.
    if (!_notSkinnedElements.empty())
        BonesCloneSimple::Rehome(_notSkinnedElements, BonesCloneSimple::BoneMapOf(src, &rc->transform()));
}

void BodySkin::Disable() {
    BodyImplant::Disable();
    CharRenderersController* rc = _charRenderersController.Get();
    if (rc) {
        for (const RendererMap& m : _replaceRenderers) rc->ResetBaseElement(m.Element);
        // Passing false clears the slot without destroying the renderer's object.
        for (const RendererMap& m : _additionalRenderers) rc->RemoveAdditionalRenderer(m.Element, false);
    }
    // Moved onto the body's bones, they would outlive the implant's own object.
    for (auto& ref : _notSkinnedElements)
        if (eng::Transform* t = ref.Get()) eng::World::Get().Destroy(&t->gameObject());
}
