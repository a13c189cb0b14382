/*
 * Prepares the capsule body for movement and probes for ground beneath it. Start caches the
 * components and builds one slippery and one gripping material, without putting either on the
 * capsule. The probe fills in a point and normal even on a miss, so callers still have something
 * to measure against.
 */
#include "game/player/CharacterBase.h"

void CharacterBase::Describe(eng::Schema<CharacterBase>& s) {
    s.Field("gravityTarget", &CharacterBase::gravityTarget, "optional: gravity points from the body toward it")
        .Field("airborneThreshold", &CharacterBase::airborneThreshold, "grounding distance unit, metres")
        .Field("_hoverHeight", &CharacterBase::_hoverHeight, "height at which the body floats above the ground")
        .Field("spherecastRadius", &CharacterBase::spherecastRadius, "radius of the ground probe")
        .Field("groundLayers", &CharacterBase::groundLayers, "layer mask of what counts as ground");
}

void CharacterBase::OnStart() {
    capsule = GetComponent<eng::CapsuleCollider>();
    R = GetComponent<eng::Rigidbody>();
    _t = &transform();

    zeroFrictionMaterial = std::make_shared<eng::PhysicMaterial>();
    zeroFrictionMaterial->dynamicFriction = 0;
    zeroFrictionMaterial->staticFriction = 0;
    zeroFrictionMaterial->bounciness = 0;
    // Minimum asks for the lower of the two touching surfaces' values, so the 0 here wins over
    // rougher ground.
    zeroFrictionMaterial->frictionCombine = eng::PhysicMaterialCombine::Minimum;
    zeroFrictionMaterial->bounceCombine = eng::PhysicMaterialCombine::Minimum;

    highFrictionMaterial = std::make_shared<eng::PhysicMaterial>();
    highFrictionMaterial->dynamicFriction = 1;
    highFrictionMaterial->staticFriction = 1;
    highFrictionMaterial->bounciness = 0;
    highFrictionMaterial->frictionCombine = eng::PhysicMaterialCombine::Maximum;
    highFrictionMaterial->bounceCombine = eng::PhysicMaterialCombine::Minimum;

    // Added to the constraints already set, so axes locked elsewhere stay locked.
    if (R) R->SetConstraints(R->Constraints() | eng::RigidbodyConstraints::FreezeRotation);
}

eng::RaycastHit CharacterBase::GetSpherecastHit(eng::Vector3 origin) {
    const eng::Vector3 up = transform().Up();
    const eng::Vector3 direction = eng::Magnitude(up) > 1e-5f ? -up : eng::Vec3Zero;
    eng::RaycastHit hit;
    // The default settings give 2 * (0.6 + 0.5) = 2.2, so the probe reaches well past the hover
    // height of 0.5.
    const float length = 2.0f * (airborneThreshold + _hoverHeight);
    if (!eng::Physics::SphereCast(origin, spherecastRadius, direction, hit, length, groundLayers,
                                  eng::QueryTriggerInteraction::Ignore)) {
        hit = eng::RaycastHit{};
        hit.point = transform().Position() - up * airborneThreshold;
        hit.normal = up;
    }
    return hit;
}
