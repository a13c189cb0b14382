/*
 * Follows whichever timer has more whole seconds left at the moment it is enabled, the ad cooldown
 * or the local one, and keeps to it until it is disabled. When both are at zero it hides its
 * object and raises OnTimerEnds.
 */
#include "game/ads/RewardTimerWithLocal.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/TextFormat.h"
#include "game/ads/AdsInit.h"

void RewardTimerWithLocal::Describe(eng::Schema<RewardTimerWithLocal>& s) {
    s.Field("LocalTimerObj", &RewardTimerWithLocal::LocalTimerObj, "a component implementing IPublicTimer")
        .Field("_timerField", &RewardTimerWithLocal::_timerField, "the cooldown text");
}

IPublicTimer* RewardTimerWithLocal::Following() const {
    return _isSubscribed ? dynamic_cast<IPublicTimer*>(_subscriptionOwner.Get()) : nullptr;
}

void RewardTimerWithLocal::OnEnable() {
    auto* local = dynamic_cast<IPublicTimer*>(LocalTimerObj.Get());
    long long a = AdsInit::Instance ? WholeSeconds(AdsInit::Instance->Timer()) : 0;
    long long l = local ? WholeSeconds(local->Timer()) : 0;
    if (a <= 0 && l <= 0) {
        gameObject().SetActive(false);
        OnTimerEnds.Raise();
        return;
    }
    if (_isSubscribed) return;
    // With a = 40 and l = 25 the ad manager is followed; with a = 40 and l = 40 the local timer
    // is, as a tie goes to it. The side chosen has time left, so its pointer is not null.
    eng::Component* owner = (l < a || !local) ? static_cast<eng::Component*>(AdsInit::Instance.Get()) : LocalTimerObj.Get();
    auto* timer = dynamic_cast<IPublicTimer*>(owner);
    if (!timer) return;
    timer->OnTimerUpdated().Add(this, &RewardTimerWithLocal::UpdateTimer);
    _subscriptionOwner = owner;
    _isSubscribed = true;
}

void RewardTimerWithLocal::OnDisable() {
    if (!_isSubscribed) return;
    if (auto* owner = dynamic_cast<IPublicTimer*>(_subscriptionOwner.Get()))
        owner->OnTimerUpdated().Remove(this, &RewardTimerWithLocal::UpdateTimer);
    _isSubscribed = false;
}

void RewardTimerWithLocal::UpdateTimer(TimeSpan time) {
    if (time.count() <= 0) OnTimerEnds.Raise();
    if (_timerField) eng::ui::TextFormat::SetTimeSpan(*_timerField, time, "mm\\:ss");
}
