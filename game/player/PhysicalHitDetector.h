#pragma once
// The player's flinch when a thrown or flying body strikes it: a hard enough hit from a moving
// body drives the full-body hit-reaction solver on the collider that was struck. Sits on an
// object whose collider (or body) is struck; the scene sets the solver.
#include "engine/core/Component.h"
#include "engine/ik/HitReactionSolver.h"
#include "engine/physics/Collision.h"

class PhysicalHitDetector : public eng::Component {
    ENG_COMPONENT(PhysicalHitDetector, eng::Component)
public:
    static void Describe(eng::Schema<PhysicalHitDetector>& s);

    // Settings
    eng::Ref<eng::HitReactionSolver> _hitReaction;
    float _minImpulse = 10;
    float _clampImpulse = 100;

    // The reaction force of a contact, or false when the contact is too light to react to.
    static bool ReactionForce(const eng::Collision& c, float minImpulse, float clampImpulse, eng::Vector3& force);

protected:
    void OnCollisionEnter(const eng::Collision& c) override;
};
