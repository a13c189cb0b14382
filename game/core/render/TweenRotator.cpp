/*
 * Adds a set of angles to the object's rotation through a delayed, eased tween on the transform
 * stored at creation.
 */
#include "game/core/render/TweenRotator.h"

#include "engine/tween/Tweens.h"

void TweenRotator::Describe(eng::Schema<TweenRotator>& s) {
    s.Field("_angle", &TweenRotator::_angle, "degrees added about the local axes")
        .Field("_duration", &TweenRotator::_duration, "seconds of the turn")
        .Field("_delay", &TweenRotator::_delay, "seconds before it starts")
        .Field("_ease", &TweenRotator::_ease, "the ease of the turn")
        .Op("Play", &TweenRotator::Play);
}

void TweenRotator::Play() {
    // Null until OnCreate has run. LocalAxisAdd makes _angle an amount to turn by, not a rotation
    // to end at.
    if (eng::Transform* t = _t.Get())
        eng::Tweens::LocalRotate(t, _angle, _duration, eng::RotateMode::LocalAxisAdd).SetEase(_ease).SetDelay(_delay);
}
