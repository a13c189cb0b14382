#pragma once
// A kill volume (lava, the void): the Health in the other's parents dies at once, through
// invulnerability and armor.
#include "engine/core/Component.h"

class DeathTrigger : public eng::Component {
    ENG_COMPONENT(DeathTrigger, eng::Component)
public:
    static void Describe(eng::Schema<DeathTrigger>&) {}

    void OnTriggerEnter(eng::Collider& other) override;
    void OnCollisionEnter(const eng::Collision& collision) override;
};
