/*
 * Draws a boss countdown and a boss's health on two fill-amount bars, for whoever calls its public
 * operations. UpdateHealth sets the main bar at once and lets the sub-bar follow, while ShowTimer
 * refills both gradually. Both use the same two tween handles, so each kills what the other
 * started before it moves a bar.
 */
#include "game/bosses/BossUI.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TimeSpanFormat.h"
#include "game/bosses/BossUINoMask.h"

void BossUI::Describe(eng::Schema<BossUI>& s) {
    s.Field("_canvasGroup", &BossUI::_canvasGroup, "the HUD's canvas group (layout only)")
        .Field("_healthUI", &BossUI::_healthUI, "the bars' holder (layout only)")
        .Field("_healthFill", &BossUI::_healthFill, "the main bar (fill amount)")
        .Field("_healthSubFill", &BossUI::_healthSubFill, "the sub-bar (fill amount), catching up late")
        .Field("_timerField", &BossUI::_timerField, "the countdown text")
        .Op("ShowTimer", &BossUI::ShowTimer)
        .Op("HideTimer", &BossUI::HideTimer)
        .Op("UpdateTimer", &BossUI::UpdateTimer);
}

void BossUI::UpdateTimer(int seconds) {
    eng::ui::Text* t = _timerField.Get();
    _displayTimer = std::chrono::seconds(seconds);
    if (!t) return;
    t->SetEnabled(true);
    t->text = std::string(BossUINoMask::kTimerPrefix) + eng::ui::TimeSpanFormat::Format(_displayTimer, "mm':'ss");
}

void BossUI::ShowTimer() {
    if (eng::ui::Text* t = _timerField.Get()) t->SetEnabled(true);
    _subTween.Kill();
    _mainTween.Kill();
    if (eng::ui::Image* sub = _healthSubFill.Get()) _subTween = eng::Tweens::Fill(sub, 1, 1.0f);
    if (eng::ui::Image* main = _healthFill.Get()) _mainTween = eng::Tweens::Fill(main, 1, 1.1f);
}

void BossUI::HideTimer() {
    if (eng::ui::Text* t = _timerField.Get()) t->SetEnabled(false);
}

// A max of 0 shows an empty bar rather than a non-finite fill.
void BossUI::UpdateHealth(int hp, int maxHp) {
    gameObject().SetActive(true);
    // The casts come before the division, so 50 of 200 gives 0.25 where whole numbers would give
    // 0.
    const float f = maxHp != 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : 0.0f;
    _mainTween.Kill();
    if (eng::ui::Image* main = _healthFill.Get()) main->SetFillAmount(f);
    _subTween.Kill();
    // The wait restarts with every call, so under quick hits the sub-bar holds still and settles
    // 0.7 seconds after the last one.
    if (eng::ui::Image* sub = _healthSubFill.Get()) _subTween = eng::Tweens::Fill(sub, f, BossUINoMask::kSubDuration).SetDelay(BossUINoMask::kSubDelay);
}
