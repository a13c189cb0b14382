/*
 * Writes a float or an int into a text field, with one method for each type so that an event of
 * either kind can be bound; without a text field both do nothing.
 */
#include "game/core/ui/ValueToText.h"

#include "engine/ui/TextFormat.h"

void ValueToText::Describe(eng::Schema<ValueToText>& s) {
    s.Field("_textField", &ValueToText::_textField, "the text written")
        .Op("SetFloat", &ValueToText::SetFloat)
        .Op("SetInt", &ValueToText::SetInt);
}

void ValueToText::SetFloat(float value) {
    if (_textField) eng::ui::TextFormat::SetNumber(*_textField, value);
}

void ValueToText::SetInt(int value) {
    if (_textField) eng::ui::TextFormat::SetNumber(*_textField, value);
}
