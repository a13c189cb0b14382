#pragma once
// Shows one of three objects for a reward: the take object (usually the reward button) when an
// ad is loaded and no cooldown runs, the unavailable one while no ad is loaded, the timer one
// while the reward cooldown (or the optional local timer) runs.
#include "engine/core/Component.h"

class RewardTimerAbstract;

class RewardReadyIndicator : public eng::Component {
    ENG_COMPONENT(RewardReadyIndicator, eng::Component)
public:
    static void Describe(eng::Schema<RewardReadyIndicator>& s);

    eng::Ref<eng::Component> LocalTimer;  // implements IPublicTimer; optional

    void CheckReady();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FollowLoads();
    void Show(eng::GameObject* take, eng::GameObject* unavailable, eng::GameObject* timer);

    bool _isSubscribed = false;
    eng::Ref<eng::GameObject> _mainTake;
    eng::Ref<eng::GameObject> _unavailableIndicator;
    eng::Ref<eng::GameObject> _timerIndicator;
    eng::Ref<RewardTimerAbstract> rt;
};
