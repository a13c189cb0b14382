/*
 * Copies an int source's value into a text when enabled, then again on each change the source
 * raises. The subscription lasts from enable to disable, and a flag records whether it was made.
 */
#include "game/core/ui/PublicValueDrawer.h"

#include "engine/ui/TextFormat.h"
#include "game/core/damage/IPublicValue.h"

void PublicValueDrawer::Describe(eng::Schema<PublicValueDrawer>& s) {
    s.Field("_textField", &PublicValueDrawer::_textField, "the value text")
        .Field("_publicValue", &PublicValueDrawer::_publicValue, "a component implementing IPublicValue<int>")
        .Op("SetValue", &PublicValueDrawer::SetValue);
}

void PublicValueDrawer::OnEnable() {
    // SetSource only stores its arguments, so this is where a new source is first read.
    auto* v = dynamic_cast<IPublicValue<int>*>(_publicValue.Get());
    if (!v) return;
    SetValue(v->Value());
    v->OnValueChanged().Add(this, &PublicValueDrawer::SetValue);
    // Stays false when the source lacks the int interface, so OnDisable returns early.
    _following = true;
}

void PublicValueDrawer::OnDisable() {
    if (!_following) return;
    if (auto* v = dynamic_cast<IPublicValue<int>*>(_publicValue.Get())) v->OnValueChanged().Remove(this, &PublicValueDrawer::SetValue);
    _following = false;
}

void PublicValueDrawer::SetValue(int value) {
    if (_textField) eng::ui::TextFormat::SetNumber(*_textField, value);
}
