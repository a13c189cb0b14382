#include "game/ads/ShowMediationDebug.h"

#include "engine/sdk/Services.h"

void ShowMediationDebug::Describe(eng::Schema<ShowMediationDebug>& s) {
    s.Op("Show", &ShowMediationDebug::Show);
}

void ShowMediationDebug::OnCreate() {
    if (!kAvailable) gameObject().SetActive(false);
}

void ShowMediationDebug::Show() {
    if (!kAvailable) return;
    eng::sdk::Services::RewardedAdsSdk()->ShowMediationDebugger();
}
