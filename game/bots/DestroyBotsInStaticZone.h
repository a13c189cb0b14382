#pragma once
// Clears a fixed box of bots on request: queued humanoid bots and mineral creatures in it are
// destroyed outright (they do not die, so no replacement is announced), a spider follower in it
// is put away until the spawner is next enabled. The box is the collider's bounds when created.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "game/core/IInteractable.h"

class DestroyBotsInStaticZone : public eng::Component, public IInteractable {
    ENG_COMPONENT(DestroyBotsInStaticZone, eng::Component)
public:
    static void Describe(eng::Schema<DestroyBotsInStaticZone>& s);

    void Destroy();
    void Interact() override { Destroy(); }
    bool IsPointInBox(eng::Vector3 point) const;

    // Settings
    eng::Ref<eng::BoxCollider> _collider;

protected:
    void OnCreate() override;

private:
    // State
    eng::Bounds _bounds;
};
