#pragma once
// Base of the player's mover: the capsule body, its friction materials and the ground probe.
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

class CharacterBase : public eng::Component {
    ENG_COMPONENT(CharacterBase, eng::Component)
public:
    static void Describe(eng::Schema<CharacterBase>& s);

    // Settings
    eng::Ref<eng::Transform> gravityTarget;  // when set, gravity points toward it
    float airborneThreshold = 0.6f;          // grounding distance unit
    float _hoverHeight = 0.5f;               // the body floats this high above the ground
    float spherecastRadius = 0.1f;           // radius of the ground probe
    int groundLayers = eng::Physics::DefaultRaycastLayers;

    // State
    std::shared_ptr<eng::PhysicMaterial> zeroFrictionMaterial;
    std::shared_ptr<eng::PhysicMaterial> highFrictionMaterial;
    eng::Ref<eng::Rigidbody> R;
    eng::Ref<eng::Transform> _t;
    eng::Ref<eng::CapsuleCollider> capsule;

    // One root-motion sample: position delta and rotation delta.
    virtual void Move(eng::Vector3 deltaPosition, eng::Quaternion deltaRotation) = 0;
    // The ground under a probe origin; with no hit, a point one airborneThreshold below the body
    // with the body's up as normal (and no collider).
    virtual eng::RaycastHit GetSpherecastHit(eng::Vector3 origin);

protected:
    void OnStart() override;
};
