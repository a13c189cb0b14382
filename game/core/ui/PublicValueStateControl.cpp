/*
 * Mirrors a bool source onto its own object's active state. It subscribes at creation and not on
 * enable, because a false value switches this object off and a later true must still reach it.
 */
#include "game/core/ui/PublicValueStateControl.h"

#include "game/core/damage/IPublicValue.h"

void PublicValueStateControl::Describe(eng::Schema<PublicValueStateControl>& s) {
    s.Field("_publicValue", &PublicValueStateControl::_publicValue, "a component implementing IPublicValue<bool>")
        .Op("SetState", &PublicValueStateControl::SetState);
}

void PublicValueStateControl::OnCreate() {
    auto* v = dynamic_cast<IPublicValue<bool>*>(_publicValue.Get());
    if (!v) return;
    v->OnValueChanged().Add(this, &PublicValueStateControl::SetState);
    SetState(v->Value());
}

void PublicValueStateControl::SetState(bool value) { gameObject().SetActive(value); }
