#pragma once
// A button that asks for a rewarded ad and, once the reward is earned, grants its item id: the
// hub's OnGet, the analytics event "reward_<id>", then its own OnRewarded (scene-bound).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

namespace eng::ui {
class Button;
}

class RewardedButton : public eng::Component {
    ENG_COMPONENT(RewardedButton, eng::Component)
public:
    static void Describe(eng::Schema<RewardedButton>& s);

    std::string ItemId;
    eng::SceneEvent OnRewarded;

    void Interact();
    void GetReward();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::ui::Button> _button;
};
