#pragma once
// Marks a follower's body collider, so that shock bots' seekers can turn the follower on them.
#include "engine/core/Component.h"

class FollowerBotBehaviour;

class FollowerHitRigidbody : public eng::Component {
    ENG_COMPONENT(FollowerHitRigidbody, eng::Component)
public:
    static void Describe(eng::Schema<FollowerHitRigidbody>& s);

    FollowerBotBehaviour* Behaviour() const { return _behaviour.Get(); }
    void SetAgressionTarget(eng::Transform* target);

private:
    // Settings
    eng::Ref<FollowerBotBehaviour> _behaviour;
};

