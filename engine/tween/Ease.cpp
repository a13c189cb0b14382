/*
 * Turns linear progress into eased progress, and curve names into enum values and back. Only the
 * in-curves have formulas: Evaluate finds a curve's family and its in, out or in-out form from its
 * place in the enum, then mirrors or halves the in-curve. The order of the enum is therefore part
 * of the arithmetic.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;

// Indexed by the enum value, so the order must match Ease; the assert below checks only the count.
const char* const kNames[] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(Ease::Count));

// Four parabolas that meet at 1: the first reaches it at t = 1 / 2.75, and the later ones dip to
// 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-curves by power; the out and in-out forms are built from them.
float InOf(Ease family, float t) {
    switch (family) {
        case Ease::InSine: return 1 - std::cos(t * kPi * 0.5f);
        case Ease::InQuad: return t * t;
        case Ease::InCubic: return t * t * t;
        case Ease::InQuart: return t * t * t * t;
        case Ease::InQuint: return t * t * t * t * t;
        // The bare power would give about 0.001 at t = 0.
        case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        // fmax keeps rounding from handing sqrt a negative number, which would give NaN.
        case Ease::InCirc: return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t));
        // Dips to about -0.1 near t = 0.42 before rising.
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::InElastic:
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        default: return t;
    }
}
}  // namespace

float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (ease == Ease::Linear || ease >= Ease::Count) return t;
    // OutCubic is 8, so i = 7, the family is 1 + 2 * 3 = 7 (InCubic) and 7 % 3 = 1 picks the out
    // form.
    const int i = static_cast<int>(ease) - 1;
    const Ease family = static_cast<Ease>(1 + (i / 3) * 3);
    switch (i % 3) {
        case 0: return InOf(family, t);
        case 1: return 1 - InOf(family, 1 - t);
        default:
            // Two half-size in-curves, the second turned round: InOutQuad at 0.75 gives 1 - 0.5 *
            // 0.25 = 0.875.
            return t < 0.5f ? 0.5f * InOf(family, 2 * t) : 1 - 0.5f * InOf(family, 2 - 2 * t);
    }
}

bool EaseFromName(std::string_view name, Ease& out) {
    for (size_t i = 0; i < static_cast<size_t>(Ease::Count); ++i)
        if (name == kNames[i]) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

// An out-of-range value reads as "Linear", just as Evaluate treats it.
const char* EaseName(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    return i < static_cast<size_t>(Ease::Count) ? kNames[i] : "Linear";
}

}  // namespace eng
