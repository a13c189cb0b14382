#pragma once
// The longer of the reward cooldown and a local timer (a loot box's cooldown) as "mm:ss".
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "game/ads/RewardTimerAbstract.h"
#include "game/core/ui/IPublicTimer.h"


class RewardTimerWithLocal : public RewardTimerAbstract {
    ENG_COMPONENT(RewardTimerWithLocal, RewardTimerAbstract)
public:
    static void Describe(eng::Schema<RewardTimerWithLocal>& s);

    eng::Ref<eng::Component> LocalTimerObj;  // implements IPublicTimer

    void UpdateTimer(TimeSpan time);
    void SetTimerField(eng::ui::Text* text) { _timerField = text; }
    // The timer followed now (tests and the indicator).
    IPublicTimer* Following() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Ref<eng::ui::Text> _timerField;
    bool _isSubscribed = false;
    eng::Ref<eng::Component> _subscriptionOwner;
};
