/*
 * Asks AdsInit for an ad on a click and pays out in GetReward once the ad's reward is earned. The
 * click listener is added at creation and removed at destruction.
 */
#include "game/ads/RewardedButton.h"

#include "engine/ui/Button.h"
#include "game/ads/AdsInit.h"
#include "game/ads/OnRewardedStatic.h"
#include "game/analytics/AnalyticsSender.h"

void RewardedButton::Describe(eng::Schema<RewardedButton>& s) {
    s.Field("ItemId", &RewardedButton::ItemId, "the reward's id; for syringes the syringe type's name")
        .Field("_button", &RewardedButton::_button, "the button it listens to; its own when empty")
        .Field("OnRewarded", &RewardedButton::OnRewarded, "runs after the grant")
        .Op("Interact", &RewardedButton::Interact)
        .Op("GetReward", &RewardedButton::GetReward);
}

void RewardedButton::OnCreate() {
    if (!_button) _button = GetComponent<eng::ui::Button>();
    if (_button) _button->onClick.runtime.Add(this, &RewardedButton::Interact);
}

void RewardedButton::OnDestroy() {
    // The button may sit on another object and outlive this component, so the listener is removed
    // by hand.
    if (_button) _button->onClick.runtime.Remove(this, &RewardedButton::Interact);
}

// The grant is tied to this button, so an ad that pays after the button is gone grants nothing.
void RewardedButton::Interact() {
    AdsInit::ShowRewardedS([this] { GetReward(); }, this);
}

void RewardedButton::GetReward() {
    // The item is announced first, then reported, then the scene's own handlers run; an ItemId of
    // "ammo" is sent as "reward_ammo".
    OnRewardedStatic::OnGet.Raise(ItemId);
    AnalyticsSender::SendEvent("reward_" + ItemId);
    OnRewarded.Invoke();
}
