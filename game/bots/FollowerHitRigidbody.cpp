/*
 * Passes an aggression target from a follower's collider on to the follower itself, and does
 * nothing when that reference is empty.
 */
#include "game/bots/FollowerHitRigidbody.h"

#include "game/bots/FollowerBotBehaviour.h"

void FollowerHitRigidbody::Describe(eng::Schema<FollowerHitRigidbody>& s) {
    s.Field("_behaviour", &FollowerHitRigidbody::_behaviour, "the follower this body belongs to");
}

void FollowerHitRigidbody::SetAgressionTarget(eng::Transform* target) {
    if (FollowerBotBehaviour* b = _behaviour.Get()) b->SetAgression(target);
}
