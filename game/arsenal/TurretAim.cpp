/*
 * Eases one focus value toward 1 or 0 and places both halves from it, mirrored about the centre.
 */
#include "game/arsenal/TurretAim.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"

void TurretAim::Describe(eng::Schema<TurretAim>& s) {
    s.Field("_left", &TurretAim::_left, "left half of the crosshair")
        .Field("_right", &TurretAim::_right, "right half of the crosshair")
        .Op("Focus", &TurretAim::Focus)
        .Op("Unfocus", &TurretAim::Unfocus);
}

void TurretAim::OnFrame() {
    // The clamp stops a long frame from overshooting: 0.6 s gives 1.2, cut to 1.
    const float k = eng::Clamp(2.0f * eng::Time::DeltaTime(), 0.0f, 1.0f);
    _focus = eng::Lerp(_focus, _isAimed ? 1.0f : 0.0f, k);
    // At focus 0.5 the halves sit at -50 and +50.
    if (eng::ui::RectTransform* l = _left.Get()) l->SetAnchoredPosition({kClose * _focus - kOpen, 0});
    if (eng::ui::RectTransform* r = _right.Get()) r->SetAnchoredPosition({kOpen - kClose * _focus, 0});
}
