#pragma once
// One pulse of scale (up to 1.3 along a curve) per DoPulse, a third of a real-time second long
// at time scale 1; or pulsing for ever.
#include "engine/core/Component.h"
#include "engine/ui/ResponseCurve.h"

class PulseScale : public eng::Component {
    ENG_COMPONENT(PulseScale, eng::Component)
public:
    static void Describe(eng::Schema<PulseScale>& s);

    void DoPulse() { _isPulsed = true; }
    void StopPulse();
    float GetCurveX() const { return _pulseCurve.Evaluate(_curveX); }
    bool IsPulsing() const { return _isPulsed; }

protected:
    void OnFrame() override;

private:
    eng::ui::ResponseCurve _pulseCurve = eng::ui::ResponseCurve(
        {{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    float _curveX = 0;
    bool _isPulsed = false;
    bool _alwaysPulse = false;
    float _timeScale = 1;
};
