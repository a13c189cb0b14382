#pragma once
// The spider follower's body marker; nothing of its own.
#include "game/bots/FollowerHitRigidbody.h"

class SpiderHitRigidbody : public FollowerHitRigidbody {
    ENG_COMPONENT(SpiderHitRigidbody, FollowerHitRigidbody)
public:
    static void Describe(eng::Schema<SpiderHitRigidbody>&) {}
};
