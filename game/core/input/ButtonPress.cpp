/*
 * Captures the button's resting look once at creation, then each frame picks the held or resting
 * target and moves the image colour and local scale toward it. If either required component is
 * missing, OnCreate logs a warning and OnFrame does nothing.
 */
#include "game/core/input/ButtonPress.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

void ButtonPress::Describe(eng::Schema<ButtonPress>& s) {
    s.Field("_pressedSprite", &ButtonPress::_pressedSprite, "sprite shown while held")
        .Field("_pressedScale", &ButtonPress::_pressedScale, "scale factor while held")
        .Field("_pressedAlpha", &ButtonPress::_pressedAlpha, "image alpha while held");
}

void ButtonPress::OnCreate() {
    _buttonControls = GetComponent<ButtonControls>();
    _buttonImage = GetComponent<eng::ui::Image>();
    if (!_buttonControls || !_buttonImage) {
        eng::Log::Warning("ButtonPress on {} needs a ButtonControls and an Image on the same object",
                          gameObject().Name());
        return;
    }
    _defaultSprite = _buttonImage->sprite;
    _defaultColor = _buttonImage->color;
    // Only alpha differs from the resting colour, so the tint is kept.
    _pressedColor = _defaultColor;
    _pressedColor.a = _pressedAlpha;
}

void ButtonPress::OnFrame() {
    eng::ui::Image* image = _buttonImage.Get();
    ButtonControls* controls = _buttonControls.Get();
    if (!image || !controls) return;
    // At 60 frames per second this closes a quarter of the remaining gap per frame. The clamp
    // makes frames longer than 1/15 second land on the target instead of overshooting.
    float t = eng::Clamp(15.0f * eng::Time::DeltaTime(), 0.0f, 1.0f);
    bool held = controls->IsHolded();
    const eng::Color& to = held ? _pressedColor : _defaultColor;
    // The sprite swaps at once; only colour and scale are eased.
    image->sprite = held ? _pressedSprite : _defaultSprite;
    eng::Color& c = image->color;
    c = {eng::Lerp(c.r, to.r, t), eng::Lerp(c.g, to.g, t), eng::Lerp(c.b, to.b, t), eng::Lerp(c.a, to.a, t)};
    float target = held ? _pressedScale : 1.0f;
    transform().SetLocalScale(eng::Lerp(transform().LocalScale(), eng::Vector3{target, target, target}, t));
}
