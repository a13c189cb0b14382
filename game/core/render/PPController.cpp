/*
 * The static setters reach the asset through _pp, which the registered controller fills in
 * OnCreate and clears in OnDestroy. OnStart notes the asset's threshold as the resting value that
 * resets ease to and OnDestroy restores. At most one reset ease is kept, in _reset.
 */
#include "game/core/render/PPController.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

void PPController::Describe(eng::Schema<PPController>& s) {
    s.Field("_postProcessorSettings", &PPController::_postProcessorSettings, "the post-processing settings asset")
        .Op("SetBloomSoftThreshold", &PPController::SetThresholdOp)
        .Op("ResetBloomSoftThreshold", &PPController::ResetThresholdOp)
        .Op("SetBloomEnabled", &PPController::SetBloomEnabled);
}

void PPController::OnCreate() {
    if (Instance && Instance.Get() != this) {
        eng::Destroy(&gameObject());
        return;
    }
    Instance = this;
    _pp = _postProcessorSettings;
}

void PPController::OnStart() {
    // A duplicate must not touch the resting value, hence the check against Instance.
    if (Instance.Get() == this && _pp) _bloomSoftThreshold = _pp->bloomSoftThreshold;
}

void PPController::OnDestroy() {
    // The asset outlives the scene; a threshold left mid-flash would carry into the next one.
    if (Instance.Get() != this) return;
    // Stopped first, or a running ease could overwrite the threshold restored below.
    _reset.Kill();
    if (_pp) _pp->bloomSoftThreshold = _bloomSoftThreshold;
    _pp.reset();
}

void PPController::SetBloomSoftThreshold(float value) {
    // A direct value wins over a reset still under way.
    _reset.Kill();
    if (_pp) _pp->bloomSoftThreshold = value;
}

void PPController::ResetBloomSoftThreshold(float time) {
    _reset.Kill();
    std::shared_ptr<eng::PostProcessSettings> pp = _pp;
    if (!pp) return;
    // Starts from the current threshold: after a flash to 0.1 with a resting value of 0.5 it runs
    // from 0.1 to 0.5. The setter captures the asset itself, so it does not depend on _pp.
    _reset = eng::Tweens::Float(Instance.Get(), pp->bloomSoftThreshold, _bloomSoftThreshold, time,
                                [pp](float v) { pp->bloomSoftThreshold = v; });
}

void PPController::SetBloomEnabled(bool enabled) {
    if (_pp) _pp->bloomEnabled = enabled;
}
