#pragma once
// The older boss HUD with fill-amount bars. Nothing in the game subscribes it to the boss hub;
// a scene may still drive it through its public operations.
#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace eng::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace eng::ui

class BossUI : public eng::Component {
    ENG_COMPONENT(BossUI, eng::Component)
public:
    static void Describe(eng::Schema<BossUI>& s);

    // Settings
    eng::Ref<eng::ui::CanvasGroup> _canvasGroup;  // layout only
    eng::Ref<eng::Transform> _healthUI;           // layout only
    eng::Ref<eng::ui::Image> _healthFill;
    eng::Ref<eng::ui::Image> _healthSubFill;
    eng::Ref<eng::ui::Text> _timerField;

    void UpdateTimer(int seconds);
    void ShowTimer();
    void HideTimer();
    void UpdateHealth(int hp, int maxHp);

private:
    std::chrono::seconds _displayTimer{0};
    eng::Tween _mainTween;
    eng::Tween _subTween;
};
