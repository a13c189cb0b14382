/*
 * Copies a target's position and rotation onto the set body, doing nothing when either of them is
 * missing.
 */
#include "game/player/TPRigidbody.h"

void TPRigidbody::Describe(eng::Schema<TPRigidbody>& s) {
    s.Field("_rigidbody", &TPRigidbody::_rigidbody, "the body moved");
}

void TPRigidbody::TP(eng::Transform* target) {
    eng::Rigidbody* rb = _rigidbody.Get();
    if (!rb || !target) return;
    rb->SetPosition(target->Position());
    rb->SetRotation(target->Rotation());
}
