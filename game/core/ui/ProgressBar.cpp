/*
 * Animates a bar in, out and to a fraction with tweens. UpdateUI activates the object, brings
 * scale and alpha to 1 and moves both fills; Hide takes scale and alpha back to 0 and then
 * deactivates the object.
 */
#include "game/core/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/Tweens.h"

void ProgressBar::Describe(eng::Schema<ProgressBar>& s) {
    s.Field("_canvasGroup", &ProgressBar::_canvasGroup, "faded in and out")
        .Field("_barTransform", &ProgressBar::_barTransform, "scaled in and out")
        .Field("_barFill", &ProgressBar::_barFill, "the fill that follows")
        .Field("_barSubFill", &ProgressBar::_barSubFill, "the fill set at once")
        .Op("UpdateUI", static_cast<void (ProgressBar::*)(float)>(&ProgressBar::UpdateUI))
        .Op("Hide", &ProgressBar::Hide)
        .Op("DisableThis", &ProgressBar::DisableThis);
}

void ProgressBar::OnCreate() {
    // Starts at zero scale and alpha, so the first UpdateUI has something to grow from.
    if (_barTransform) _barTransform->SetLocalScale(eng::Vector3(0));
    if (_canvasGroup) _canvasGroup->alpha = 0;
}

// 30 of 120 gives 0.25.
void ProgressBar::UpdateUI(float current, float max) { UpdateUI(max > 0 ? current / max : 0.0f); }

void ProgressBar::UpdateUI(float fraction) {
    // Covers callers that pass a fraction directly. Only NaN and infinity are replaced; other
    // values go on unchanged.
    if (!std::isfinite(fraction)) fraction = 0;
    gameObject().SetActive(true);
    if (_barTransform) eng::Tweens::Scale(_barTransform.Get(), 1.0f, 0.2f);
    if (_canvasGroup) eng::Tweens::Fade(_canvasGroup.Get(), 1.0f, 0.2f);
    if (_barSubFill) _barSubFill->SetFillAmount(fraction);
    // Trails the sub-fill: it starts 0.2 s after the call and arrives at 0.7 s.
    if (_barFill) eng::Tweens::Fill(_barFill.Get(), fraction, 0.5f).SetDelay(0.2f);
}

void ProgressBar::Hide() {
    if (_canvasGroup) eng::Tweens::Fade(_canvasGroup.Get(), 0.0f, 0.15f);
    // The object is deactivated from the 0.2 s scale tween because that outlasts the 0.15 s fade.
    if (_barTransform) eng::Tweens::Scale(_barTransform.Get(), 0.0f, 0.2f).OnComplete([this] { DisableThis(); });
    else DisableThis();
}

void ProgressBar::DisableThis() { gameObject().SetActive(false); }
