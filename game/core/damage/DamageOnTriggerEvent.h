#pragma once
// Hurts its own Health each time an id source reports a delivery (a target hit by the right
// object), or when a scene binding calls Damage.
#include "engine/core/Component.h"
#include "game/core/ITriggerObjectEvent.h"
#include "game/core/damage/Health.h"

class DamageOnTriggerEvent : public eng::Component {
    ENG_COMPONENT(DamageOnTriggerEvent, eng::Component)
public:
    static void Describe(eng::Schema<DamageOnTriggerEvent>& s);

    // Settings
    eng::Ref<eng::Component> Trigger;  // implements ITriggerObjectEvent; empty: this object's own
    eng::Ref<Health> _health;
    int _damage = 0;

    void Damage();
    void Damage(eng::GameObject* triggered);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    ITriggerObjectEvent* _source = nullptr;
    eng::Ref<eng::Component> _sourceComponent;
};
