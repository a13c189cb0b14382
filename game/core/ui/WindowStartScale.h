#pragma once
// Pops a window in along a curve over a third of a real-time second each time it is enabled, with
// an optional backdrop shown while it is.
#include "engine/core/Component.h"
#include "engine/ui/ResponseCurve.h"

class WindowStartScale : public eng::Component {
    ENG_COMPONENT(WindowStartScale, eng::Component)
public:
    static void Describe(eng::Schema<WindowStartScale>& s);

protected:
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    eng::ui::ResponseCurve _curve = eng::ui::ResponseCurve::Linear(0, 0, 1, 1);
    eng::Ref<eng::GameObject> _back;
    float _curveX = 0;
};
