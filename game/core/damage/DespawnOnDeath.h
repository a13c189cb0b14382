#pragma once
// Hands a dead body back to its pool a while after the death (pooled props, spawned targets).
#include "engine/core/Component.h"
#include "game/core/damage/Health.h"

class DespawnOnDeath : public eng::Component {
    ENG_COMPONENT(DespawnOnDeath, eng::Component)
public:
    static void Describe(eng::Schema<DespawnOnDeath>& s);

    // Settings
    eng::Ref<Health> _health;
    float _delay = 0;

    void Despawn();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
