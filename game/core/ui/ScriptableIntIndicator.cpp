/*
 * Writes a shared int into a text, first at start and then on each change raised while enabled.
 * Both the variable and the text are optional, and a missing one turns the step that needs it into
 * a no-op.
 */
#include "game/core/ui/ScriptableIntIndicator.h"

#include "engine/ui/TextFormat.h"

void ScriptableIntIndicator::Describe(eng::Schema<ScriptableIntIndicator>& s) {
    s.Field("_variable", &ScriptableIntIndicator::_variable, "the shared value shown")
        .Field("_textField", &ScriptableIntIndicator::_textField, "the value text");
}

void ScriptableIntIndicator::OnStart() {
    if (_variable) SetTextFromInt(_variable->Value());
}

void ScriptableIntIndicator::OnEnable() {
    // Joins later changes only; the current value is written by OnStart.
    if (_variable) _variable->OnValueChanged.Add(this, &ScriptableIntIndicator::SetTextFromInt);
}

void ScriptableIntIndicator::OnDisable() {
    if (_variable) _variable->OnValueChanged.Remove(this, &ScriptableIntIndicator::SetTextFromInt);
}

void ScriptableIntIndicator::SetTextFromInt(int value) {
    if (_textField) eng::ui::TextFormat::SetNumber(*_textField, value);
}
