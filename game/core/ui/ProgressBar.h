#pragma once
// A bar that pops in and fills to a fraction (the sub-fill at once, the fill after it), and
// fades out on Hide.
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

class ProgressBar : public eng::Component {
    ENG_COMPONENT(ProgressBar, eng::Component)
public:
    static void Describe(eng::Schema<ProgressBar>& s);

    // A maximum of 0 or less reads as empty, never as NaN.
    void UpdateUI(float current, float max);
    void UpdateUI(float fraction);
    void Hide();
    void DisableThis();
    void SetFills(eng::ui::Image* fill, eng::ui::Image* subFill) {
        _barFill = fill;
        _barSubFill = subFill;
    }

protected:
    void OnCreate() override;

private:
    eng::Ref<eng::ui::CanvasGroup> _canvasGroup;
    eng::Ref<eng::Transform> _barTransform;
    eng::Ref<eng::ui::Image> _barFill;
    eng::Ref<eng::ui::Image> _barSubFill;
};
