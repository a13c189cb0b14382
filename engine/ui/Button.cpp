/*
 * Turns pointer presses into onClick calls and keeps the target graphic's tint in step with the
 * button's state. The pointer handlers only set or clear _pressed or call Press. OnFrame works out
 * the wanted colour afresh each frame, so a change to a field or to a canvas group above needs no
 * notice to reach the tint.
 */
#include "engine/ui/Button.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

void Button::Describe(Schema<Button>& s) {
    s.Field("interactable", &Button::interactable, "reacts to pointers")
        .Field("targetGraphic", &Button::targetGraphic, "graphic tinted by the button's state")
        .Field("normalColor", &Button::normalColor, "tint at rest")
        .Field("pressedColor", &Button::pressedColor, "tint while held")
        .Field("disabledColor", &Button::disabledColor, "tint while not interactable")
        .Field("fadeDuration", &Button::fadeDuration, "seconds a tint change takes")
        .Field("onClick", &Button::onClick, "calls made on each click")
        .Op("Press", &Button::Press);
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::InteractableOf(gameObject()); }

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

// Not interactable wins over held: a button switched off mid-press shows disabledColor while
// _pressed stays set.
Color Button::StateColor() const {
    if (!IsInteractable()) return disabledColor;
    return _pressed ? pressedColor : normalColor;
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) _pressed = true;
}
void Button::OnPointerUp(PointerEventData&) { _pressed = false; }
void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnEnable() {
    // All three colours start equal, so the button appears in its state's colour at once, without
    // a fade.
    _tint = _fadeFrom = _fadeTo = StateColor();
    _fadeElapsed = fadeDuration;
    if (Graphic* g = Target()) g->SetTint(_tint);
}

// A state change fades linearly from the current tint over fadeDuration of unscaled time.
void Button::OnFrame() {
    Color want = StateColor();
    // The test is against the fade's goal, so a change halfway restarts from the tint on screen
    // without a jump. Going from 1 to 0.78 and released at 0.89, red runs from 0.89 back to 1 over
    // a full fadeDuration.
    if (!(want == _fadeTo)) {
        _fadeFrom = _tint;
        _fadeTo = want;
        _fadeElapsed = 0;
    }
    if (_tint == _fadeTo) return;
    _fadeElapsed += Time::UnscaledDeltaTime();
    float t = fadeDuration > 0 ? std::min(1.0f, _fadeElapsed / fadeDuration) : 1.0f;
    _tint = {Lerp(_fadeFrom.r, _fadeTo.r, t), Lerp(_fadeFrom.g, _fadeTo.g, t), Lerp(_fadeFrom.b, _fadeTo.b, t),
             Lerp(_fadeFrom.a, _fadeTo.a, t)};
    // Lands exactly on the goal, so the equality test above can end the fade despite rounding in
    // Lerp.
    if (t >= 1) _tint = _fadeTo;
    if (Graphic* g = Target()) g->SetTint(_tint);
}

void Button::OnDisable() {
    // Without this, a button disabled while held would come back in pressedColor, as OnEnable
    // reads _pressed.
    _pressed = false;
    _tint = _fadeFrom = _fadeTo = normalColor;
    if (Graphic* g = Target()) g->SetTint(_tint);
}

}  // namespace eng::ui
