/*
 * Advances a curve position each frame while pulsing and turns the curve's height into a uniform
 * scale. DoPulse only raises a flag, so a call during a pulse neither restarts nor extends it.
 */
#include "game/core/ui/PulseScale.h"

#include "engine/core/Time.h"

void PulseScale::Describe(eng::Schema<PulseScale>& s) {
    s.Field("_pulseCurve", &PulseScale::_pulseCurve, "pulse shape over 0..1, 1 adds 0.3 to the scale")
        .Field("_alwaysPulse", &PulseScale::_alwaysPulse, "pulse for ever")
        .Field("_timeScale", &PulseScale::_timeScale, "pulse speed factor")
        .Op("DoPulse", &PulseScale::DoPulse)
        .Op("StopPulse", &PulseScale::StopPulse);
}

void PulseScale::StopPulse() {
    _isPulsed = false;
    _curveX = 0;
}

void PulseScale::OnFrame() {
    // Set again each frame, so the reset at the curve's end just leads into the next pulse.
    if (_alwaysPulse) _isPulsed = true;
    if (!_isPulsed) {
        transform().SetLocalScale(eng::Vector3(1));
        return;
    }
    _curveX += 3 * _timeScale * eng::Time::UnscaledDeltaTime();
    // A curve height of 0.5 gives 1 + 0.3 * 0.5 = 1.15.
    transform().SetLocalScale(eng::Vector3(1 + 0.3f * _pulseCurve.Evaluate(_curveX)));
    if (_curveX >= 1) {
        _curveX = 0;
        _isPulsed = false;
    }
}
