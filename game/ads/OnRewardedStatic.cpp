/*
 * Defines the three shared ad events; ResetStatics drops the subscribers of all three.
 */
#include "game/ads/OnRewardedStatic.h"

eng::Event<const std::string&> OnRewardedStatic::OnGet;
eng::Event<> OnRewardedStatic::OnRewarded;
eng::Event<> OnRewardedStatic::OnRewardShow;

void OnRewardedStatic::ResetStatics() {
    OnGet.Clear();
    OnRewarded.Clear();
    OnRewardShow.Clear();
}
