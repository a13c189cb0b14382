/*
 * Replaces the base drawer's text step, which the base subscription reaches by virtual call; 60 s
 * takes the minute form, 59 s the seconds one.
 */
#include "game/core/ui/PublicTimerDrawerShort.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/TextFormat.h"

void PublicTimerDrawerShort::SetText(TimeSpan span) {
    if (!_textField) return;
    if (span.count() <= 0) {
        _textField->text.clear();
    } else if (span >= std::chrono::minutes(1)) {
        eng::ui::TextFormat::SetTimeSpan(*_textField, span, fmt);
    } else {
        eng::ui::TextFormat::SetTimeSpan(*_textField, span, "ss' s'");
    }
}
