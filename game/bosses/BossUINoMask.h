#pragma once
// The boss HUD: the countdown text before a boss is released ("Boss fight: mm:ss") and the
// active boss's health as two stacked bars, a main bar that jumps to the new value and a
// sub-bar behind it that catches up after a short delay. It follows the boss hub only, and one
// boss health at a time. A report of exactly 0 (the killing blow, or Kill) empties the bars and
// stops following that health; it stays stored, so attaching it again changes nothing.
#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace eng::ui
class Health;

class BossUINoMask : public eng::Component {
    ENG_COMPONENT(BossUINoMask, eng::Component)
public:
    static void Describe(eng::Schema<BossUINoMask>& s);
    static constexpr float kSubDelay = 0.2f;
    static constexpr float kSubDuration = 0.5f;
    static constexpr const char* kTimerPrefix = "Boss fight: ";

    // Settings
    eng::Ref<eng::ui::CanvasGroup> _canvasGroup;  // layout only
    eng::Ref<eng::Transform> _healthUI;           // layout only
    eng::Ref<eng::ui::Image> _healthFill;
    eng::Ref<eng::ui::Image> _healthSubFill;
    eng::Ref<eng::ui::Text> _timerField;

    void AttachBossHealth(Health* health);
    void UpdateHealth(int perMille);
    void UpdateTimer(int seconds);
    void ShowTimer();
    void HideTimer();

    Health* BossHealth() const { return bossHealth.Get(); }
    std::chrono::seconds DisplayTimer() const { return _displayTimer; }
    eng::Vector2 HealthFillSize() const { return _healthFillSize; }
    eng::Vector2 HealthSubFillSize() const { return _healthSubFillSize; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void TweenSize(eng::ui::Image* image, eng::Tween& handle, eng::Vector2 to, float duration, float delay);

    // State
    eng::Vector2 _healthFillSize{0, 0};
    eng::Vector2 _healthSubFillSize{0, 0};
    std::chrono::seconds _displayTimer{0};
    eng::Ref<Health> bossHealth;
    bool _following = false;
    eng::Tween _mainTween;
    eng::Tween _subTween;
    std::string _text;
};
