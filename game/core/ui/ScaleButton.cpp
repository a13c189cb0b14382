/*
 * Turns a button click into a shrink, a delayed event and a growth back to rest. The click
 * listener is held only while enabled. Press starts the shrink and a routine that waits and then
 * calls Unpress, which raises the event.
 */
#include "game/core/ui/ScaleButton.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace {
constexpr eng::WaitSeconds kUnpressDelay{0.15f};
// Twice the delay above, so the growth back begins when the shrink is half way through its time.
constexpr float kScaleSeconds = 0.3f;
}  // namespace

void ScaleButton::Describe(eng::Schema<ScaleButton>& s) {
    s.Field("_maxScale", &ScaleButton::_maxScale, "scale at rest")
        .Field("_minScale", &ScaleButton::_minScale, "scale while pressed")
        .Field("OnPressed", &ScaleButton::OnPressed, "runs 0.15 s after a click")
        .Op("Press", &ScaleButton::Press)
        .Op("Unpress", &ScaleButton::Unpress);
}

void ScaleButton::OnCreate() {
    _button = GetComponent<eng::ui::Button>();
    _transform = &transform();
}

void ScaleButton::OnEnable() {
    if (_button) _button->onClick.runtime.Add(this, &ScaleButton::Press);
}

void ScaleButton::OnDisable() {
    if (_button) _button->onClick.runtime.Remove(this, &ScaleButton::Press);
}

void ScaleButton::Press() {
    _isPressed = true;
    eng::Tweens::Scale(_transform.Get(), _minScale, kScaleSeconds);
    StartRoutine(UnpressLater());
}

eng::Routine ScaleButton::UnpressLater() {
    co_await kUnpressDelay;
    Unpress();
}

void ScaleButton::Unpress() {
    // Listeners run while IsPressed is still true; the flag falls after they return.
    OnPressed.Invoke();
    _isPressed = false;
    eng::Tweens::Scale(_transform.Get(), _maxScale, kScaleSeconds);
}
