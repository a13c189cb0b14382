/*
 * Mirrors the bullet stock on screen each frame. ShowNoBullets pushes the hint's alpha up while
 * OnFrame keeps pulling it down.
 */
#include "game/arsenal/TurretUI.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/arsenal/TurretAmmo.h"

void TurretUI::Describe(eng::Schema<TurretUI>& s) {
    s.Field("_ammo", &TurretUI::_ammo, "the bullet stock shown")
        .Field("_ammoTMP", &TurretUI::_ammoTMP, "the bullet count text")
        .Field("_noBullets", &TurretUI::_noBullets, "the out-of-bullets hint, faded by its alpha")
        .Field("_addAmmoButton", &TurretUI::_addAmmoButton, "the watch-an-ad button");
}

void TurretUI::ShowNoBullets() {
    eng::ui::CanvasGroup* g = _noBullets.Get();
    // Rise and fall both act while the player fires, a net gain of 10 per second, so the hint is
    // full in about 0.1 s and gone 0.2 s after the last call.
    if (g && g->alpha < 1) g->alpha = std::min(1.0f, g->alpha + kHintRise * eng::Time::DeltaTime());
}

void TurretUI::OnFrame() {
    TurretAmmo* ammo = _ammo.Get();
    if (!ammo) return;
    const int bullets = ammo->Bullets();
    if (eng::ui::Text* t = _ammoTMP.Get(); t && bullets != _shown) {
        t->text = std::to_string(bullets);
        _shown = bullets;
    }
    eng::ui::CanvasGroup* g = _noBullets.Get();
    if (g && g->alpha > 0) g->alpha = std::max(0.0f, g->alpha - kHintFall * eng::Time::DeltaTime());
    if (eng::GameObject* b = _addAmmoButton.Get()) b->SetActive(bullets <= 0);
}
