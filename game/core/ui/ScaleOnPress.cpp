/*
 * Tweens its own scale to the smaller value on pointer down and to the rest value on pointer up.
 * No pressed state is kept; each event just starts its own tween.
 */
#include "game/core/ui/ScaleOnPress.h"

#include "engine/tween/Tweens.h"

void ScaleOnPress::Describe(eng::Schema<ScaleOnPress>& s) {
    s.Field("_maxScale", &ScaleOnPress::_maxScale, "scale at rest").Field("_minScale", &ScaleOnPress::_minScale, "scale while held");
}

void ScaleOnPress::OnCreate() { _transform = &transform(); }

void ScaleOnPress::OnPointerDown(eng::ui::PointerEventData&) { eng::Tweens::Scale(_transform.Get(), _minScale, 0.3f); }

void ScaleOnPress::OnPointerUp(eng::ui::PointerEventData&) { eng::Tweens::Scale(_transform.Get(), _maxScale, 0.3f); }
