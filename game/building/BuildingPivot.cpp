/*
 * Moves the cursor a share of the way to its target each frame, the target being the aim point or
 * the nearest grid corner.
 */
#include "game/building/BuildingPivot.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/analytics/AnalyticsSender.h"

void BuildingPivot::Describe(eng::Schema<BuildingPivot>& s) {
    s.Field("AimTarget", &BuildingPivot::AimTarget, "the aim-point marker (default: the scene's)")
        .Field("_gridSize", &BuildingPivot::_gridSize, "grid cell size in metres")
        .Op("GridActivate", &BuildingPivot::GridActivate);
}

void BuildingPivot::OnCreate() {
    if (!AimTarget) AimTarget = eng::World::Get().FindObjectOfType<BuildingAimTarget>();
    // Starting on the aim point spares the cursor a glide from its placed position.
    if (BuildingAimTarget* t = AimTarget.Get()) transform().SetPosition(t->transform().Position());
}

eng::Vector3 BuildingPivot::TargetPoint(eng::Vector3 aim) const {
    // A zero, negative or NaN cell size turns snapping off, which also keeps the division below
    // from dividing by zero.
    if (!_gridEnabled || !(_gridSize > 0)) return aim;
    // With cells of 0.5, 1.3 becomes 2.6 cells, rounds to 3 and gives 1.5. With cells of 1, 2.5
    // goes to 2 and 3.5 to 4.
    for (int k = 0; k < 3; ++k) aim[k] = eng::RoundHalfEven(aim[k] / _gridSize) * _gridSize;
    return aim;
}

void BuildingPivot::OnFrame() {
    BuildingAimTarget* t = AimTarget.Get();
    if (!t) return;
    const eng::Vector3 target = TargetPoint(t->transform().Position());
    // A frame of 0.02 s covers half the distance; from 0.04 s on the factor is held at 1, so a
    // slow frame cannot overshoot.
    const float k = eng::Clamp01(kFollowRate * eng::Time::DeltaTime());
    const eng::Vector3 p = transform().Position();
    transform().SetPosition(p + (target - p) * k);
}

void BuildingPivot::GridActivate() {
    _gridEnabled = !_gridEnabled;
    AnalyticsSender::SendEvent("GridToggle");
}
