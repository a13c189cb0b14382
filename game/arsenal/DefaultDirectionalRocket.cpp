/*
 * Switches a pooled rocket between a parked state (kinematic, collider off) and flight: Launch
 * wakes it and kicks it, and OnDisable parks it again for the next launch.
 */
#include "game/arsenal/DefaultDirectionalRocket.h"

#include "game/core/damage/Explosible.h"

void DefaultDirectionalRocket::Describe(eng::Schema<DefaultDirectionalRocket>& s) {
    s.Field("Body", &DefaultDirectionalRocket::Body, "the rocket's body")
        .Field("Collider", &DefaultDirectionalRocket::Collider, "its collider, on only in flight")
        .Field("Explosible", &DefaultDirectionalRocket::Explosible_, "its explosive")
        .Field("IsTimerDetonation", &DefaultDirectionalRocket::IsTimerDetonation,
               "start the explosive's countdown at launch");
}

void DefaultDirectionalRocket::Launch(eng::Vector3 direction, float speed) {
    if (eng::Rigidbody* b = Body.Get()) {
        // This comes before the velocity and force calls, since a kinematic body does not respond
        // to forces.
        b->SetKinematic(false);
        // A reused rocket may carry a velocity from its last flight.
        b->SetVelocity(eng::Vec3Zero);
        b->SetAngularVelocity(eng::Vec3Zero);
        // VelocityChange ignores mass: a unit direction with speed 30 gives 30 units per second to
        // a light or a heavy rocket alike.
        b->AddForce(direction * speed, eng::ForceMode::VelocityChange);
    }
    if (eng::Collider* c = Collider.Get()) c->SetEnabled(true);
    if (IsTimerDetonation)
        if (Explosible* e = Explosible_.Get()) e->ExplodeWithDelay();
}

void DefaultDirectionalRocket::OnDisable() {
    if (eng::Rigidbody* b = Body.Get()) b->SetKinematic(true);
    if (eng::Collider* c = Collider.Get()) c->SetEnabled(false);
}
