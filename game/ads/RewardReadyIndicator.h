#pragma once
// Shows one of three objects for a reward: the take object (usually the reward button) when an
// ad is loaded and no cooldown runs, the unavailable one while no ad is loaded, the timer one
// while the reward cooldown (or the optional local timer) runs.
#include "engine/core/Component.h"
#include "game/ads/RewardTimerAbstract.h"

class RewardReadyIndicator : public eng::Component {
    ENG_COMPONENT(RewardReadyIndicator, eng::Component)
public:
    static void Describe(eng::Schema<RewardReadyIndicator>& s);

    eng::Ref<eng::Component> LocalTimer;  // implements IPublicTimer; optional

    void CheckReady();
    // The three objects and the cooldown text, as a scene sets them (tests, code-built panels).
    void SetTargets(eng::GameObject* take, eng::GameObject* unavailable, eng::GameObject* timer, RewardTimerAbstract* timerText);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Check();
    void FollowLoads();
    void Show(eng::GameObject* take, eng::GameObject* unavailable, eng::GameObject* timer);

    bool _isSubscribed = false;
    bool _checking = false;
    eng::Ref<eng::GameObject> _mainTake;
    eng::Ref<eng::GameObject> _unavailableIndicator;
    eng::Ref<eng::GameObject> _timerIndicator;
    eng::Ref<RewardTimerAbstract> rt;
};
