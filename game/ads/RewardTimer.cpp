/*
 * Shows the ad manager's cooldown by listening to its timer event while enabled. With nothing left
 * to count, OnEnable hides the object and raises OnTimerEnds instead of subscribing.
 */
#include "game/ads/RewardTimer.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/TextFormat.h"
#include "game/ads/AdsInit.h"

void RewardTimer::Describe(eng::Schema<RewardTimer>& s) {
    s.Field("_timerField", &RewardTimer::_timerField, "the cooldown text");
}

void RewardTimer::OnEnable() {
    if (WholeSeconds(AdsInit::Instance ? AdsInit::Instance->Timer() : TimeSpan{0}) <= 0) {
        gameObject().SetActive(false);
        OnTimerEnds.Raise();
        return;
    }
    if (_isSubscribed) return;
    // A missing manager counts as 0 s in the test above, so Instance is set here.
    AdsInit::Instance->OnTimerUpdated().Add(this, &RewardTimer::UpdateTimer);
    // Remembered so that OnDisable unsubscribes from this manager even if Instance has changed.
    _subscriptionOwner = AdsInit::Instance.Get();
    _isSubscribed = true;
}

void RewardTimer::OnDisable() {
    if (!_isSubscribed) return;
    if (auto* owner = dynamic_cast<IPublicTimer*>(_subscriptionOwner.Get()))
        owner->OnTimerUpdated().Remove(this, &RewardTimer::UpdateTimer);
    _isSubscribed = false;
}

void RewardTimer::UpdateTimer(TimeSpan time) {
    if (time.count() <= 0) OnTimerEnds.Raise();
    if (_timerField) eng::ui::TextFormat::SetTimeSpan(*_timerField, time, "mm\\:ss");
}
