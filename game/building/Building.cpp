/*
 * Turns a copied prop into a ghost in place: colliders off, materials swapped, body held. A part
 * that is neither set nor found is skipped.
 */
#include "game/building/Building.h"

#include "engine/core/GameObject.h"

void Building::Describe(eng::Schema<Building>& s) {
    s.Field("_collider", &Building::_collider, "the prop's collider (optional)")
        .Field("_renderer", &Building::_renderer, "painted with the ghost material (default: its own)")
        .Field("_rigidbody", &Building::_rigidbody, "held still on the preview (default: its own)")
        .Field("_collidersGroup", &Building::_collidersGroup, "further colliders, off on the preview");
}

void Building::SetToPreview(const std::shared_ptr<eng::Material>& previewMaterial) {
    if (eng::Collider* c = _collider.Get()) c->SetEnabled(false);
    eng::Renderer* r = _renderer ? _renderer.Get() : GetComponent<eng::Renderer>();
    // The list has a single entry, so it replaces the whole set of materials. Without a preview
    // material the prop keeps its own look.
    if (r && previewMaterial) r->SetMaterials({previewMaterial});
    eng::Rigidbody* b = _rigidbody ? _rigidbody.Get() : GetComponent<eng::Rigidbody>();
    if (b) {
        // A kinematic body is not moved by forces, so the ghost can ride on its parent's
        // transform.
        b->SetUseGravity(false);
        b->SetKinematic(true);
    }
    for (auto& ref : _collidersGroup)
        if (eng::Collider* c = ref.Get()) c->SetEnabled(false);
}
