#pragma once
// One day cell of the daily-rewards panel: its three looks (locked, claimable, claimed) and the
// claim animation, which runs in unscaled time so it also plays while the game is paused. The
// animation ends with the cell: destroying the cell cancels it where it waits.
#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace eng {
class Transform;
namespace ui {
class CanvasGroup;
class Image;
}  // namespace ui
}  // namespace eng

class DailyReward : public eng::Component {
    ENG_COMPONENT(DailyReward, eng::Component)
public:
    static void Describe(eng::Schema<DailyReward>& s);

    static constexpr float kDimmedLoot = 0.5f;
    static constexpr float kLootStartScale = 1.35f;
    static constexpr float kLootTime = 0.7f;
    static constexpr float kLightStartScale = 0.7f;
    static constexpr float kLightTime = 0.5f;
    static constexpr float kFillStartAlpha = 0.7f;
    static constexpr float kFillTime = 0.3f;

    // Settings
    eng::Ref<eng::GameObject> _claimButton;
    eng::Ref<eng::GameObject> _lock;
    eng::Ref<eng::GameObject> _check;
    eng::Ref<eng::ui::CanvasGroup> _lootCanvasGroup;
    eng::Ref<eng::Transform> _lightWindow;
    eng::Ref<eng::Transform> _lightHeader;
    eng::Ref<eng::ui::Image> _windowFill;

    void SetLocked();
    void SetCanBeClaimed();
    void SetClaimed(float delay = 0);  // the delay is not used
    eng::Task ClaimAnimation();

private:
    void SetLook(bool claimButton, bool lock, bool check, float lootAlpha);
};
