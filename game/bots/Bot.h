#pragma once
// What grab guns, knock-downs and the population keeper may ask of any bot body: go limp, go limp
// for a while, and react to a grab. The base does nothing; humanoid and shock bots fill it in.
#include "engine/core/Component.h"

class Bot : public eng::Component {
    ENG_COMPONENT(Bot, eng::Component)
public:
    static void Describe(eng::Schema<Bot>&) {}

    virtual void Deactivate() {}
    virtual void DeactivateWithRagdoll() {}
    virtual void DeactivateWithRagdollTime(float /*time*/) {}
    virtual void CallRagdoll(bool /*flag*/) {}
};
