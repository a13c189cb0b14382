/*
 * Shrinks its object as it is created and tweens it back to size, with no call needed from
 * outside.
 */
#include "game/core/render/TweenScale.h"

#include "engine/tween/Tweens.h"

void TweenScale::Describe(eng::Schema<TweenScale>& s) {
    s.Field("_duration", &TweenScale::_duration, "seconds of the pop-in")
        .Field("_ease", &TweenScale::_ease, "the ease of the pop-in")
        .Field("_startScale", &TweenScale::_startScale, "share of the size it starts at")
        .Field("_targetOffset", &TweenScale::_targetOffset, "not read");
}

void TweenScale::OnCreate() {
    _mainScale = transform().LocalScale().x;
    // The size must be read before this overwrites it. An x scale of 2 with the default share
    // starts at 0.2 and grows to 2.
    transform().SetLocalScale(eng::Vector3(_mainScale * _startScale));
    eng::Tweens::Scale(&transform(), eng::Vector3(_mainScale), _duration).SetEase(_ease);
}
