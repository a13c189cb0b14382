/*
 * Starts a single tween at the start that fills the image by time alone, not by any measured
 * progress.
 */
#include "game/core/ui/FillLoading.h"

#include "engine/tween/Tweens.h"

void FillLoading::Describe(eng::Schema<FillLoading>& s) {
    s.Field("_image", &FillLoading::_image, "the filled image").Field("_time", &FillLoading::_time, "seconds to full");
}

void FillLoading::OnStart() {
    if (_image) eng::Tweens::Fill(_image.Get(), 1.0f, _time).SetDelay(0.3f);
}
