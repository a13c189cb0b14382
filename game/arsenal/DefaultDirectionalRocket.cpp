#include "game/arsenal/DefaultDirectionalRocket.h"

void DefaultDirectionalRocket::Describe(eng::Schema<DefaultDirectionalRocket>& s) {
    s.Field("Body", &DefaultDirectionalRocket::Body, "the flying body")
        .Field("Collider", &DefaultDirectionalRocket::Collider, "its collider, on only in flight")
        .Field("IsTimerDetonation", &DefaultDirectionalRocket::IsTimerDetonation, "detonates on a timer from the launch");
}

void DefaultDirectionalRocket::Launch(eng::Vector3 direction, float speed) {
    if (eng::Collider* c = Collider.Get()) c->SetEnabled(true);
    if (eng::Rigidbody* b = Body.Get()) {
        b->SetKinematic(false);
        b->AddForce(direction * speed, eng::ForceMode::VelocityChange);
    }
}

void DefaultDirectionalRocket::OnDisable() {
    if (eng::Rigidbody* b = Body.Get()) b->SetKinematic(true);
    if (eng::Collider* c = Collider.Get()) c->SetEnabled(false);
}
