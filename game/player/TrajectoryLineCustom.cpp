/*
 * Turns predicted paths into one visible line with a marker at its tip. ManualUpdate runs the
 * prediction while the player aims, and OnFrame copies its points into the line renderer and draws
 * the marker. Both ask Aiming first, so lowering the weapon stops the prediction and empties the
 * line. The prediction and the line renderer are taken from the same object in OnCreate.
 */
#include "game/player/TrajectoryLineCustom.h"

#include "engine/render/Graphics.h"
#include "game/player/WeaponAnimationSystem.h"

void TrajectoryLineCustom::Describe(eng::Schema<TrajectoryLineCustom>& s) {
    s.Field("_weaponAnimationSystem", &TrajectoryLineCustom::_weaponAnimationSystem, "tells whether the player aims")
        .Field("_endMeshType", &TrajectoryLineCustom::_endMeshType, "shape drawn at the path's end")
        .Field("_endMat", &TrajectoryLineCustom::_endMat, "material of the end mesh")
        .Field("_endScale", &TrajectoryLineCustom::_endScale, "size of the end mesh");
}

void TrajectoryLineCustom::OnCreate() {
    lineRenderer = GetComponent<eng::LineRenderer>();
    _prediction = GetComponent<eng::TrajectoryPrediction>();
    if (eng::LineRenderer* line = lineRenderer.Get()) {
        line->SetPositionCount(0);
        line->SetEnabled(true);
        line->useWorldSpace = true;
        if (eng::TrajectoryPrediction* p = _prediction.Get())
            line->positions.reserve(static_cast<size_t>(p->maxPoints));
    }
    _endMesh = eng::Mesh::Primitive(_endMeshType);
    if (!_endMat) _endMat = std::make_shared<eng::Material>();
}

void TrajectoryLineCustom::OnEnable() {
    if (eng::LineRenderer* line = lineRenderer.Get()) line->SetEnabled(true);
}

void TrajectoryLineCustom::OnDisable() {
    if (eng::LineRenderer* line = lineRenderer.Get()) {
        line->SetPositionCount(0);
        line->SetEnabled(false);
    }
}

bool TrajectoryLineCustom::Aiming() const {
    const WeaponAnimationSystem* w = _weaponAnimationSystem.Get();
    return w && w->IsAimOn;
}

void TrajectoryLineCustom::ManualUpdate() {
    // This is called directly rather than as a frame callback of the component, so it checks for
    // itself that the component is enabled.
    if (!IsActiveAndEnabled() || !Aiming()) return;
    if (eng::TrajectoryPrediction* p = _prediction.Get()) p->Predict();
}

void TrajectoryLineCustom::OnFrame() {
    eng::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    if (!Aiming()) {
        line->SetPositionCount(0);
        return;
    }
    eng::TrajectoryPrediction* p = _prediction.Get();
    // An empty prediction returns before the clear below, so the line keeps the points it had.
    if (!p || p->PathCount() == 0) return;
    line->positions.clear();
    // All paths are joined end to end: one of 20 points and one of 5 give 25, and the marker sits
    // on the 25th.
    for (int i = 0; i < p->PathCount(); ++i)
        for (const eng::Vector3& v : p->Path(i)) line->positions.push_back(v);
    if (line->positions.empty()) return;
    const eng::Matrix4 m = eng::TRS(line->positions.back(), eng::QuatIdentity(), eng::Vector3(_endScale));
    eng::Graphics::DrawMesh(_endMesh, m, _endMat, 0);
}
