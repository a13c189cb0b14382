#pragma once
// Hurts whatever strikes it (spikes, a saw blade): the Health in the other object's parents takes
// a fixed damage on each contact.
#include "engine/core/Component.h"

class CollisionDamage : public eng::Component {
    ENG_COMPONENT(CollisionDamage, eng::Component)
public:
    static void Describe(eng::Schema<CollisionDamage>& s) { s.Field("_damage", &CollisionDamage::_damage, "damage per contact"); }

    int _damage = 0;

    void OnCollisionEnter(const eng::Collision& collision) override;
};
