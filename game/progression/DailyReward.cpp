/*
 * Switches a day cell between fixed looks and plays its claim. SetLook writes the parts of a look
 * together, while ClaimAnimation hides the button and runs its tweens side by side until the last
 * one ends. It does not apply the claimed look, so the caller must set that after awaiting it, as
 * DailyRewards does through CheckClaimed.
 */
#include "game/progression/DailyReward.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

void DailyReward::Describe(eng::Schema<DailyReward>& s) {
    s.Field("_claimButton", &DailyReward::_claimButton, "shown while the day can be claimed")
        .Field("_lock", &DailyReward::_lock, "shown while the day is locked")
        .Field("_check", &DailyReward::_check, "shown once the day is claimed")
        .Field("_lootCanvasGroup", &DailyReward::_lootCanvasGroup, "holds the reward's picture; dimmed until claimed")
        .Field("_lightWindow", &DailyReward::_lightWindow, "glow over the cell, shown by the claim")
        .Field("_lightHeader", &DailyReward::_lightHeader, "glow over the header, shown by the claim")
        .Field("_windowFill", &DailyReward::_windowFill, "flash over the cell that fades out at the claim")
        .Op("SetLocked", &DailyReward::SetLocked)
        .Op("SetCanBeClaimed", &DailyReward::SetCanBeClaimed);
}

namespace {
// Accepts null, so a cell may leave parts unset.
void Show(eng::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

// Writes both the shown and the hidden marks, so nothing of the former look stays on.
void DailyReward::SetLook(bool claimButton, bool lock, bool check, float lootAlpha) {
    Show(_claimButton.Get(), claimButton);
    Show(_lock.Get(), lock);
    Show(_check.Get(), check);
    if (eng::ui::CanvasGroup* g = _lootCanvasGroup.Get()) g->alpha = lootAlpha;
}

void DailyReward::SetLocked() { SetLook(false, true, false, kDimmedLoot); }
void DailyReward::SetCanBeClaimed() { SetLook(true, false, false, kDimmedLoot); }
void DailyReward::SetClaimed(float) { SetLook(false, false, true, 1); }

// With everything set the wait lasts about 0.7 s: the loot shrinks from 1.35 to 1 in that time,
// the glows grow from 0.7 to 1 in 0.5 s and the flash fades from 0.7 in 0.3 s. A part that is not
// set leaves its tween empty and does not hold up the end.
eng::Task DailyReward::ClaimAnimation() {
    const eng::CancellationToken token = DestroyToken();
    Show(_claimButton.Get(), false);
    eng::Tween loot, lightWindow, lightHeader, fill;
    if (eng::ui::CanvasGroup* g = _lootCanvasGroup.Get()) {
        eng::Transform* t = &g->transform();
        // An earlier tween still running on this transform would overwrite the start scale set
        // next.
        eng::Tweens::Kill(t);
        t->SetLocalScale(eng::Vector3(kLootStartScale));
        loot = eng::Tweens::Scale(t, 1.0f, kLootTime).SetEase(eng::Ease::InOutSine).SetUpdate(eng::TweenTime::Real);
    }
    auto light = [](eng::Transform* t, eng::Tween& tween) {
        if (!t) return;
        Show(&t->gameObject(), true);
        eng::Tweens::Kill(t);
        t->SetLocalScale(eng::Vector3(kLightStartScale));
        tween = eng::Tweens::Scale(t, 1.0f, kLightTime).SetUpdate(eng::TweenTime::Real);
    };
    light(_lightWindow.Get(), lightWindow);
    light(_lightHeader.Get(), lightHeader);
    if (eng::ui::Image* f = _windowFill.Get()) {
        Show(&f->gameObject(), true);
        eng::Tweens::Kill(f);
        f->color.a = kFillStartAlpha;
        fill = eng::Tweens::Fade(f, 0.0f, kFillTime).SetUpdate(eng::TweenTime::Real);
    }
    // A destroyed cell's tweens die with it: keep waiting then, so the destruction cancels the
    // wait (and the claim awaiting it) rather than the animation seeming to end.
    const eng::Ref<DailyReward> self(this);
    // The lambda refers to locals, which works because they live on in the suspended coroutine
    // until the wait is over.
    co_await eng::Tasks::WaitUntil(
        [&] {
            return self && !loot.IsActive() && !lightWindow.IsActive() && !lightHeader.IsActive() && !fill.IsActive();
        },
        eng::TaskPhase::Update, token);
}
