#pragma once
// The rewarded-ad SDK for tests: answers from the script below and records every call. Each
// answer (one notification) is raised at once or held until the test releases it, so a test can
// act between, say, the reward and the close. Main thread only.
#include <deque>
#include <functional>
#include <map>

#include "engine/sdk/RewardedAds.h"

namespace eng::sdk {

class ScriptedRewardedAds : public RewardedAds {
public:
    enum class Answer { AtOnce, Held };
    struct Call {
        std::string name;
        std::string unit;
    };

    // The script, read when a call arrives.
    bool initializes = true;
    bool fills = true;
    bool showSucceeds = true;
    bool watched = true;  // a shown ad is watched to the end (reward) or closed early
    double revenue = 0.01;
    Answer answer = Answer::AtOnce;

    const std::vector<Call>& Calls() const { return _calls; }
    std::vector<std::string> CallNames() const;
    size_t HeldAnswers() const { return _held.size(); }
    // Raises the oldest held answer; false when none is held.
    bool ReleaseHeld();
    void ReleaseAll() {
        while (ReleaseHeld()) {
        }
    }

    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override;
    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void ShowMediationDebugger() override;

private:
    void Deliver(std::function<void()> fn);
    AdInfo Info(const std::string& unit) const;
    std::vector<Call> _calls;
    std::deque<std::function<void()>> _held;
    std::map<std::string, bool> _ready;
    bool _initialized = false;
};

}  // namespace eng::sdk
