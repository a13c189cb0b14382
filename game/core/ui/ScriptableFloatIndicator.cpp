/*
 * Writes a shared float into a text, first at start and then on each change raised while enabled.
 * Without a variable nothing is followed.
 */
#include "game/core/ui/ScriptableFloatIndicator.h"

#include "engine/ui/TextFormat.h"

void ScriptableFloatIndicator::Describe(eng::Schema<ScriptableFloatIndicator>& s) {
    s.Field("_variable", &ScriptableFloatIndicator::_variable, "the shared value shown")
        .Field("_textField", &ScriptableFloatIndicator::_textField, "the value text");
}

void ScriptableFloatIndicator::OnStart() {
    // Writes the first text, since OnEnable only subscribes.
    if (_variable) SetTextFromInt(_variable->Value());
}

void ScriptableFloatIndicator::OnEnable() {
    if (_variable) _variable->OnValueChanged.Add(this, &ScriptableFloatIndicator::SetTextFromInt);
}

void ScriptableFloatIndicator::OnDisable() {
    if (_variable) _variable->OnValueChanged.Remove(this, &ScriptableFloatIndicator::SetTextFromInt);
}

void ScriptableFloatIndicator::SetTextFromInt(float value) {
    // The value is passed on as a float; despite the method's name, nothing is converted to int
    // here.
    if (_textField) eng::ui::TextFormat::SetNumber(*_textField, value);
}
