/*
 * Moves a window's scale between 0 and the size recorded at creation, switching a holder object on
 * before the growth and off after the shrink. Show and each enable go through ScaleUp, while Hide
 * reaches DisableGO through the tween's completion callback.
 */
#include "game/core/ui/TweenShowHideScale.h"

#include "engine/tween/Tweens.h"

void TweenShowHideScale::Describe(eng::Schema<TweenShowHideScale>& s) {
    s.Field("_duration", &TweenShowHideScale::_duration, "seconds of each scale tween")
        .Field("_showEase", &TweenShowHideScale::_showEase, "ease of the show (ease index)")
        .Field("_hideEase", &TweenShowHideScale::_hideEase, "ease of the hide (ease index)")
        .Field("_holderGO", &TweenShowHideScale::_holderGO, "the object activated on show, deactivated after hide")
        .Field("_defaultState", &TweenShowHideScale::_defaultState, "the holder stays active at start")
        .Op("Show", &TweenShowHideScale::Show)
        .Op("Hide", &TweenShowHideScale::Hide)
        .Op("DisableGO", &TweenShowHideScale::DisableGO);
}

void TweenShowHideScale::OnCreate() {
    // Read before the scale is zeroed, as it is the end value of each ScaleUp.
    _defaultScale = transform().LocalScale();
    transform().SetLocalScale(eng::Vector3(0));
}

void TweenShowHideScale::OnStart() {
    if (!_defaultState && _holderGO) _holderGO->SetActive(false);
}

void TweenShowHideScale::OnEnable() { ScaleUp(); }

void TweenShowHideScale::ScaleUp() {
    _hiding = false;
    // A hide still running would otherwise shrink the window again and then deactivate the holder.
    eng::Tweens::Kill(&transform());
    transform().SetLocalScale(eng::Vector3(0));
    eng::Tweens::Scale(&transform(), _defaultScale, _duration).SetEase(_showEase).SetUpdate(eng::TweenTime::Real);
}

void TweenShowHideScale::Show() {
    if (_holderGO) _holderGO->SetActive(true);
    // Needed when the holder was already active and no OnEnable follows. If activating it did run
    // OnEnable, this call just restarts the growth from 0.
    ScaleUp();
}

void TweenShowHideScale::Hide() {
    _hiding = true;
    eng::Tweens::Kill(&transform());
    eng::Tweens::Scale(&transform(), eng::Vector3(0), _duration)
        .SetEase(_hideEase)
        .SetUpdate(eng::TweenTime::Real)
        .OnComplete([this] { DisableGO(); });
}

void TweenShowHideScale::DisableGO() {
    _hiding = false;
    if (_holderGO) _holderGO->SetActive(false);
}
