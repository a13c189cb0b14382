#pragma once
// The turret's crosshair: two halves that close in from ±70 to ±30 while the player fires and
// spread out again when the trigger is let go.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

class TurretAim : public eng::Component {
    ENG_COMPONENT(TurretAim, eng::Component)
public:
    static void Describe(eng::Schema<TurretAim>& s);
    static constexpr float kOpen = 70.0f;
    static constexpr float kClose = 40.0f;

    // Settings
    eng::Ref<eng::ui::RectTransform> _left;
    eng::Ref<eng::ui::RectTransform> _right;

    // State
    bool _isAimed = false;
    float _focus = 0;  // 0 open .. 1 closed

    void Focus() { _isAimed = true; }
    void Unfocus() { _isAimed = false; }

protected:
    void OnFrame() override;
};
