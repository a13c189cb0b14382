/*
 * Connects the object's button to the ad SDK's debug screen when kAvailable is true; Show tests
 * the flag again because it is also registered as an operation of its own.
 */
#include "game/ads/ShowMediationDebug.h"

#include "engine/sdk/Services.h"
#include "engine/ui/Button.h"

void ShowMediationDebug::Describe(eng::Schema<ShowMediationDebug>& s) {
    s.Op("Show", &ShowMediationDebug::Show);
}

void ShowMediationDebug::OnCreate() {
    if (!kAvailable) {
        gameObject().SetActive(false);
        return;
    }
    if (auto* b = GetComponent<eng::ui::Button>()) b->onClick.runtime.Add(this, &ShowMediationDebug::Show);
}

void ShowMediationDebug::Show() {
    if (!kAvailable) return;
    eng::sdk::Services::RewardedAdsSdk()->ShowMediationDebugger();
}
