#pragma once
// A volume or surface that hurts what enters or touches it: the Health in the other's parents
// takes a fixed damage on each entry and each contact.
#include "engine/core/Component.h"

class DamageTrigger : public eng::Component {
    ENG_COMPONENT(DamageTrigger, eng::Component)
public:
    static void Describe(eng::Schema<DamageTrigger>& s) { s.Field("_damage", &DamageTrigger::_damage, "damage per entry or contact"); }

    int _damage = 100;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnCollisionEnter(const eng::Collision& collision) override;
};
