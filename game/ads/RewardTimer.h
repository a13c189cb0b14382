#pragma once
// The reward cooldown as "mm:ss". Hides itself when no cooldown runs; the text is written at
// each cooldown step.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "game/ads/RewardTimerAbstract.h"
#include "game/core/ui/IPublicTimer.h"


class RewardTimer : public RewardTimerAbstract {
    ENG_COMPONENT(RewardTimer, RewardTimerAbstract)
public:
    static void Describe(eng::Schema<RewardTimer>& s);

    void UpdateTimer(TimeSpan time);
    void SetTimerField(eng::ui::Text* text) { _timerField = text; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Ref<eng::ui::Text> _timerField;
    bool _isSubscribed = false;
    eng::Ref<eng::Component> _subscriptionOwner;
};
