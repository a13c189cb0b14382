/*
 * Grows its object from scale 0 along a curve, starting over on each enable, and switches the
 * optional backdrop on and off with itself.
 */
#include "game/core/ui/WindowStartScale.h"

#include "engine/core/Time.h"

void WindowStartScale::Describe(eng::Schema<WindowStartScale>& s) {
    s.Field("_curve", &WindowStartScale::_curve, "scale over the pop, 0..1")
        .Field("_back", &WindowStartScale::_back, "backdrop shown while enabled; optional");
}

void WindowStartScale::OnEnable() {
    _curveX = 0;
    transform().SetLocalScale(eng::Vector3(0));
    if (_back) _back->SetActive(true);
}

void WindowStartScale::OnFrame() {
    // The position stops once it reaches 1, but the scale is still written each frame, so a scale
    // set from outside does not last.
    if (_curveX < 1) _curveX += 3 * eng::Time::UnscaledDeltaTime();
    transform().SetLocalScale(eng::Vector3(_curve.Evaluate(_curveX)));
}

void WindowStartScale::OnDisable() {
    if (_back) _back->SetActive(false);
}
