/*
 * Binds Setup and Disable to the implant's own events for as long as this component lives. Setup
 * finds the body's health and adds the armor; Disable subtracts it from that same remembered
 * health. The _added flag links the two.
 */
#include "game/player/AdditionalArmor.h"

#include "game/player/BodyImplant.h"
#include "game/player/LegsImplant.h"

void AdditionalArmor::Describe(eng::Schema<AdditionalArmor>& s) {
    s.Field("_implant", &AdditionalArmor::_implant, "the implant whose setup adds the armor")
        .Field("_armorValue", &AdditionalArmor::_armorValue, "armor points added")
        .Op("Disable", &AdditionalArmor::Disable);
}

void AdditionalArmor::OnCreate() {
    // The same handlers serve either kind of implant; with another component or none, only direct
    // calls to Setup and Disable have an effect.
    if (auto* legs = dynamic_cast<LegsImplant*>(_implant.Get())) {
        legs->OnSetup.Add(this, &AdditionalArmor::Setup);
        legs->OnDisable.Add(this, &AdditionalArmor::Disable);
    } else if (auto* body = dynamic_cast<BodyImplant*>(_implant.Get())) {
        body->OnSetup.Add(this, &AdditionalArmor::Setup);
        body->OnDisable.Add(this, &AdditionalArmor::Disable);
    }
}

void AdditionalArmor::OnDestroy() {
    // Mirrors OnCreate, and relies on _implant still being the component it was then.
    if (auto* legs = dynamic_cast<LegsImplant*>(_implant.Get())) {
        legs->OnSetup.Remove(this, &AdditionalArmor::Setup);
        legs->OnDisable.Remove(this, &AdditionalArmor::Disable);
    } else if (auto* body = dynamic_cast<BodyImplant*>(_implant.Get())) {
        body->OnSetup.Remove(this, &AdditionalArmor::Setup);
        body->OnDisable.Remove(this, &AdditionalArmor::Disable);
    }
}

void AdditionalArmor::Setup(eng::GameObject* body) {
    _health = body ? body->GetComponent<HealthWithArmor>() : nullptr;
    if (HealthWithArmor* h = _health.Get()) {
        h->AddArmor(_armorValue);
        // Set only where points went in, so a first setup on a body without HealthWithArmor leaves
        // Disable nothing to subtract.
        _added = true;
    }
}

// Only what was added is taken away: a removal without a setup changes nothing.
void AdditionalArmor::Disable() {
    if (!_added) return;
    // Cleared with the subtraction, so after 20 points were added a second Disable does not take
    // 20 more.
    _added = false;
    if (HealthWithArmor* h = _health.Get()) h->AddArmor(-_armorValue);
}
