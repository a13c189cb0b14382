/*
 * Shows the boss countdown and one boss's health by resizing two bars, driven by the boss hub's
 * events. Creation subscribes to the hub and measures the full bars; an activated boss then has
 * its health followed, and its changes arrive at UpdateHealth in thousandths. The _following flag
 * records whether that subscription is live, so attaching another health, a report of 0 and
 * destruction remove it just once between them.
 */
#include "game/bosses/BossUINoMask.h"

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TimeSpanFormat.h"
#include "game/bosses/BossEventsStatic.h"
#include "game/core/damage/Health.h"

void BossUINoMask::Describe(eng::Schema<BossUINoMask>& s) {
    s.Field("_canvasGroup", &BossUINoMask::_canvasGroup, "the HUD's canvas group (layout only)")
        .Field("_healthUI", &BossUINoMask::_healthUI, "the bars' holder (layout only)")
        .Field("_healthFill", &BossUINoMask::_healthFill, "the main bar; its size at creation is full")
        .Field("_healthSubFill", &BossUINoMask::_healthSubFill, "the sub-bar behind it, catching up late")
        .Field("_timerField", &BossUINoMask::_timerField, "the countdown text")
        .Op("ShowTimer", &BossUINoMask::ShowTimer)
        .Op("HideTimer", &BossUINoMask::HideTimer)
        .Op("UpdateTimer", &BossUINoMask::UpdateTimer)
        .Op("UpdateHealth", &BossUINoMask::UpdateHealth);
}

static eng::Vector2 SizeOf(eng::ui::Image* image) {
    eng::ui::RectTransform* rt = image ? image->rectTransform() : nullptr;
    return rt ? eng::Vector2(rt->rect().width, rt->rect().height) : eng::Vector2(0, 0);
}

void BossUINoMask::OnCreate() {
    BossEventsStatic::OnShowTimer.Add(this, &BossUINoMask::ShowTimer);
    BossEventsStatic::OnTickTimer.Add(this, &BossUINoMask::UpdateTimer);
    BossEventsStatic::OnHideTimer.Add(this, &BossUINoMask::HideTimer);
    BossEventsStatic::OnActivateBoss.Add(this, &BossUINoMask::AttachBossHealth);
    _displayTimer = std::chrono::seconds(0);
    if (eng::ui::Text* t = _timerField.Get()) t->SetEnabled(false);
    // Measured before this component has resized the bars, because later sizes are fractions of
    // these; measuring a shrunken bar would make that the new full size.
    _healthFillSize = SizeOf(_healthFill.Get());
    _healthSubFillSize = SizeOf(_healthSubFill.Get());
}

void BossUINoMask::OnDestroy() {
    BossEventsStatic::OnShowTimer.Remove(this, &BossUINoMask::ShowTimer);
    BossEventsStatic::OnTickTimer.Remove(this, &BossUINoMask::UpdateTimer);
    BossEventsStatic::OnHideTimer.Remove(this, &BossUINoMask::HideTimer);
    BossEventsStatic::OnActivateBoss.Remove(this, &BossUINoMask::AttachBossHealth);
    if (Health* h = bossHealth.Get(); h && _following) h->OnValueChanged().Remove(this, &BossUINoMask::UpdateHealth);
    _following = false;
}

void BossUINoMask::AttachBossHealth(Health* health) {
    // Attaching the same health twice would otherwise empty and refill the subscription, and would
    // start following a dead boss again.
    if (health == bossHealth.Get()) return;
    if (Health* old = bossHealth.Get(); old && _following) old->OnValueChanged().Remove(this, &BossUINoMask::UpdateHealth);
    _following = false;
    bossHealth = health;
    if (!health) return;
    health->OnValueChanged().Add(this, &BossUINoMask::UpdateHealth);
    // Set before the first update: a health already at 0 makes UpdateHealth unsubscribe and clear
    // the flag, and setting it afterwards would leave it wrongly true.
    _following = true;
    UpdateHealth(health->PerMille());
}

void BossUINoMask::TweenSize(eng::ui::Image* image, eng::Tween& handle, eng::Vector2 to, float duration, float delay) {
    handle.Kill();
    eng::ui::RectTransform* rt = image ? image->rectTransform() : nullptr;
    if (!rt) return;
    // Starting from the current size lets an interrupted catch-up carry on from where it stopped
    // instead of jumping.
    const eng::Vector2 from = SizeOf(image);
    handle = eng::Tweens::Vector(rt, eng::Vector3(from, 0), eng::Vector3(to, 0), duration,
                                 [rt](eng::Vector3 v) { rt->SetSize({v.x, v.y}); });
    if (delay > 0) handle.SetDelay(delay);
}

void BossUINoMask::UpdateHealth(int perMille) {
    if (perMille == 0) {
        // The boss is dead: stop following, keep it stored.
        if (Health* h = bossHealth.Get(); h && _following) h->OnValueChanged().Remove(this, &BossUINoMask::UpdateHealth);
        _following = false;
    }
    gameObject().SetActive(true);
    // Thousandths become a fraction: 250 gives 0.25, so a bar 400 wide becomes 100 wide at its
    // full height. Negative reports are held at 0, though they don't end the following as exactly
    // 0 does.
    const float f = std::max(0.0f, static_cast<float>(perMille) * 0.001f);
    // A refill begun by ShowTimer may still be running and would overwrite the size set next.
    _mainTween.Kill();
    if (eng::ui::Image* main = _healthFill.Get(); main && main->rectTransform())
        main->rectTransform()->SetSize({f * _healthFillSize.x, _healthFillSize.y});
    TweenSize(_healthSubFill.Get(), _subTween, {f * _healthSubFillSize.x, _healthSubFillSize.y}, kSubDuration, kSubDelay);
}

void BossUINoMask::UpdateTimer(int seconds) {
    eng::ui::Text* t = _timerField.Get();
    if (t) t->SetEnabled(true);
    _displayTimer = std::chrono::seconds(seconds);
    _text = kTimerPrefix;
    std::string clock;
    eng::ui::TimeSpanFormat::Format(_displayTimer, "mm':'ss", clock);
    _text += clock;
    if (t) t->text = _text;
}

void BossUINoMask::ShowTimer() {
    if (eng::ui::Text* t = _timerField.Get()) t->SetEnabled(true);
    TweenSize(_healthSubFill.Get(), _subTween, _healthSubFillSize, 1.0f, 0);
    // The main bar finishes a tenth of a second after the sub-bar.
    TweenSize(_healthFill.Get(), _mainTween, _healthFillSize, 1.1f, 0);
}

void BossUINoMask::HideTimer() {
    if (eng::ui::Text* t = _timerField.Get()) t->SetEnabled(false);
}
