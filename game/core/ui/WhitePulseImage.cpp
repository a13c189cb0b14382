/*
 * Blends its image's colour each frame between two end colours, by the height of a pulse's curve.
 */
#include "game/core/ui/WhitePulseImage.h"

#include <algorithm>

#include "game/core/ui/PulseScale.h"

void WhitePulseImage::Describe(eng::Schema<WhitePulseImage>& s) {
    s.Field("_pulse", &WhitePulseImage::_pulse, "the pulse followed");
}

void WhitePulseImage::OnCreate() { _image = GetComponent<eng::ui::Image>(); }

void WhitePulseImage::OnFrame() {
    if (!_image || !_pulse) return;
    // Curve heights outside 0..1 are cut off, so the blend stays between the two ends.
    const float t = std::clamp(_pulse->GetCurveX(), 0.0f, 1.0f);
    // With the default colours, t = 0.5 gives white at alpha 0.5.
    _image->color = eng::Color{_alpha.r + (_white.r - _alpha.r) * t, _alpha.g + (_white.g - _alpha.g) * t,
                               _alpha.b + (_white.b - _alpha.b) * t, _alpha.a + (_white.a - _alpha.a) * t};
}
