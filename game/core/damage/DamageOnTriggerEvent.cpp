/*
 * Finds one event source at creation and applies a fixed damage to the linked Health on each of
 * its reports. The object reported is ignored.
 */
#include "game/core/damage/DamageOnTriggerEvent.h"

void DamageOnTriggerEvent::Describe(eng::Schema<DamageOnTriggerEvent>& s) {
    s.Field("Trigger", &DamageOnTriggerEvent::Trigger, "the source followed (ITriggerObjectEvent); empty: this object's own")
        .Field("_health", &DamageOnTriggerEvent::_health, "the health hurt")
        .Field("_damage", &DamageOnTriggerEvent::_damage, "damage per report")
        .Op("Damage", static_cast<void (DamageOnTriggerEvent::*)()>(&DamageOnTriggerEvent::Damage));
}

void DamageOnTriggerEvent::OnCreate() {
    eng::Component* c = Trigger.Get();
    // An empty Trigger, or one that doesn't implement the interface, gives null here and leads to
    // the search below, where the first match wins.
    ITriggerObjectEvent* source = dynamic_cast<ITriggerObjectEvent*>(c);
    if (!source) {
        std::vector<eng::Component*> own;
        GetComponents(own);
        for (eng::Component* o : own)
            if ((source = dynamic_cast<ITriggerObjectEvent*>(o))) {
                c = o;
                break;
            }
    }
    // With no source, damage comes only from direct calls to Damage.
    if (!source) return;
    // The raw interface pointer can't tell whether its object still exists, so the component
    // reference is kept beside it and checked before unsubscribing.
    _source = source;
    _sourceComponent = c;
    // The cast picks the overload that takes the reported object.
    source->GetOnTriggered().Add(this, static_cast<void (DamageOnTriggerEvent::*)(eng::GameObject*)>(&DamageOnTriggerEvent::Damage));
}

void DamageOnTriggerEvent::OnDestroy() {
    if (_sourceComponent.Get() && _source)
        _source->GetOnTriggered().Remove(this, static_cast<void (DamageOnTriggerEvent::*)(eng::GameObject*)>(&DamageOnTriggerEvent::Damage));
}

void DamageOnTriggerEvent::Damage() {
    if (Health* h = _health.Get()) h->ApplyDamage(_damage);
}

void DamageOnTriggerEvent::Damage(eng::GameObject*) { Damage(); }
