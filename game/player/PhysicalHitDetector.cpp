/*
 * Turns a collision into a push on the hit-reaction solver, provided the other side has a rigid
 * body, moves fast enough and strikes hard enough.
 */
#include "game/player/PhysicalHitDetector.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void PhysicalHitDetector::Describe(eng::Schema<PhysicalHitDetector>& s) {
    s.Field("_hitReaction", &PhysicalHitDetector::_hitReaction, "the full-body hit-reaction solver")
        .Field("_minImpulse", &PhysicalHitDetector::_minImpulse,
               "least impulse reacted to; the striking body must move at a tenth of it (m/s)")
        .Field("_clampImpulse", &PhysicalHitDetector::_clampImpulse, "impulse every accepted hit reacts with at least");
}

// Leaves force untouched when it returns false. With the defaults 10 and 100 the striking body
// must move at 1 or more, and an impulse of exactly 10 is still refused. An impulse of 11 is
// raised to 100 and gives a force of length 1; 250 gives 2.5.
bool PhysicalHitDetector::ReactionForce(const eng::Collision& c, float minImpulse, float clampImpulse, eng::Vector3& force) {
    if (!c.rigidbody || c.contactCount <= 0) return false;
    if (eng::Magnitude(c.otherVelocity) < minImpulse * 0.1f) return false;
    const float impulse = eng::Magnitude(c.impulse);
    if (impulse <= minImpulse) return false;
    force = c.GetContact(0).normal * (std::max(impulse, clampImpulse) * 0.01f);
    return true;
}

void PhysicalHitDetector::OnCollisionEnter(const eng::Collision& c) {
    eng::HitReactionSolver* solver = _hitReaction.Get();
    if (!solver) return;
    eng::Vector3 force;
    if (!ReactionForce(c, _minImpulse, _clampImpulse, force)) return;
    const eng::ContactPoint& contact = c.GetContact(0);
    solver->Hit(contact.thisCollider, force, contact.point);
}
