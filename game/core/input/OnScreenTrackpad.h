#pragma once
// An on-screen trackpad: for each drag movement of the finger it sends the movement since the
// previous one, its length shaped by the response curve, in canvas units (not divided by the
// range). The last value stays on the control until the next movement or the release.
#include "engine/ui/ResponseCurve.h"
#include "game/core/input/OnScreenPointerControl.h"

class OnScreenTrackpad : public OnScreenPointerControl, public eng::ui::IInitializePotentialDragHandler {
    ENG_COMPONENT(OnScreenTrackpad, OnScreenPointerControl)
public:
    static void Describe(eng::Schema<OnScreenTrackpad>& s);

    // Settings
    eng::ui::ResponseCurve _curve = eng::ui::ResponseCurve::Linear(0, 0, 1, 1);
    float m_OnePerMovementRange = 0.02f;

    void OnInitializePotentialDrag(eng::ui::PointerEventData& e) override { e.useDragThreshold = false; }

protected:
    void MoveStep(const eng::Vector2& screen) override;
    void EndInteraction() override;
    const char* ErrorLine() const override {
        return "OnScreenTrackpad needs to be attached as a child to a UI Canvas to function properly.";
    }
    bool TurnsDragThresholdOff() const override { return true; }
};

// An on-screen stick along one axis: sends its vertical offset from the press, clamped to the range.
class OnScreen1dStick : public OnScreenPointerControl {
    ENG_COMPONENT(OnScreen1dStick, OnScreenPointerControl)
protected:
    void MoveStep(const eng::Vector2& screen) override;
    void EndInteraction() override;
    const char* ErrorLine() const override {
        return "OnScreen1dStick needs to be attached as a child to a UI Canvas to function properly.";
    }
    bool TurnsDragThresholdOff() const override { return false; }
};
