#pragma once
// Sits on each body the puppet builds and hands its contacts to the puppet's active behaviour.
#include "engine/core/Component.h"

namespace eng {

class RagdollPuppet;

class PuppetMuscle : public Component {
    ENG_COMPONENT(PuppetMuscle, Component)
public:
    Ref<RagdollPuppet> puppet;
    int index = -1;

    void OnCollisionEnter(const Collision& c) override;
};

}  // namespace eng
