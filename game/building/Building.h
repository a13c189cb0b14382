#pragma once
// A buildable prop. Its preview is painted with the ghost material and has no collisions and no
// falling. Without a renderer set, the one on its own object is painted.
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/building/BuildableObject.h"

class Building : public BuildableObject {
    ENG_COMPONENT(Building, BuildableObject)
public:
    static void Describe(eng::Schema<Building>& s);

    // Settings
    eng::Ref<eng::Collider> _collider;  // optional
    eng::Ref<eng::Renderer> _renderer;
    eng::Ref<eng::Rigidbody> _rigidbody;
    std::vector<eng::Ref<eng::Collider>> _collidersGroup;

    void SetToPreview(const std::shared_ptr<eng::Material>& previewMaterial) override;
    // Its preview is kept settings (colliders off, body held, ghost material), none of which an
    // enabling step resets.
    bool ReshowablePreview() const override { return true; }
};
