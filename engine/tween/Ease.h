#pragma once
// Easing curves by name ("Linear", "InQuad", "OutQuad", "InOutQuad", ... for Sine, Quad, Cubic,
// Quart, Quint, Expo, Circ, Back, Elastic and Bounce). Back and Elastic overshoot past 0..1 on
// purpose; callers interpolate unclamped.
#include <string_view>

namespace eng {

enum class Ease : unsigned char {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Count
};

// The eased progress for a linear progress t in [0, 1]; 0 maps to 0 and 1 to 1 for every curve.
float Evaluate(Ease ease, float t);
// False (and `out` untouched) for a name that is not one of the curves.
bool EaseFromName(std::string_view name, Ease& out);
const char* EaseName(Ease ease);

}  // namespace eng
