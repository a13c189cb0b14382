/*
 * Fades a graphic's alpha from 0 on each enable. Creation saves the original alpha and a
 * transparent copy of the colour; enabling restores that copy and starts the tween.
 */
#include "game/core/ui/TweenOpacityOnEnable.h"

#include "engine/tween/Tweens.h"

void TweenOpacityOnEnable::Describe(eng::Schema<TweenOpacityOnEnable>& s) {
    s.Field("_image", &TweenOpacityOnEnable::_image, "the image faded; its own when empty")
        .Field("_duration", &TweenOpacityOnEnable::_duration, "seconds of a fade")
        .Op("TweenTo", &TweenOpacityOnEnable::TweenTo);
}

void TweenOpacityOnEnable::OnCreate() {
    if (!_image) _image = GetComponent<eng::ui::Graphic>();
    if (!_image) return;
    // Must be read before the colour is overwritten below, or the fade would end at 0.
    _targetOpacity = _image->color.a;
    _baseColor = _image->color;
    _baseColor.a = 0;
    _image->color = _baseColor;
}

void TweenOpacityOnEnable::OnEnable() {
    if (!_image) return;
    // Clears the alpha left by an earlier fade or TweenTo.
    _image->color = _baseColor;
    eng::Tweens::Fade(_image.Get(), _targetOpacity, _duration);
}

void TweenOpacityOnEnable::TweenTo(float alpha) {
    if (_image) eng::Tweens::Fade(_image.Get(), alpha, _duration);
}
