/*
 * Sets the line's texture tiling once at start, then draws the beam as a two-point line that
 * Enable places and Disable hides.
 */
#include "game/core/render/RayMarker.h"

void RayMarker::Describe(eng::Schema<RayMarker>& s) {
    s.Field("_defaultState", &RayMarker::_defaultState, "shown from the start")
        .Field("_ray", &RayMarker::_ray, "the line drawn")
        .Field("_offset", &RayMarker::_offset, "world offset of the far end from the object")
        .Field("Length", &RayMarker::Length, "tiling of _MainTex (x, y) and _Noise (z, w)")
        .Field("MainTextureLength", &RayMarker::MainTextureLength, "not read")
        .Field("NoiseTextureLength", &RayMarker::NoiseTextureLength, "not read")
        .Op("Enable", &RayMarker::Enable)
        .Op("Disable", &RayMarker::Disable);
}

// Length is read only here, so later changes to it do not reach the material.
void RayMarker::OnStart() {
    if (eng::LineRenderer* ray = _ray.Get())
        if (eng::Material* m = ray->GetMaterial()) {
            m->SetTextureScale("_MainTex", eng::Vector2(Length.x, Length.y));
            m->SetTextureScale("_Noise", eng::Vector2(Length.z, Length.w));
        }
    if (_defaultState) Enable();
}

void RayMarker::Enable() {
    eng::LineRenderer* ray = _ray.Get();
    eng::Transform* t = _t.Get();
    if (!ray || !t) return;
    // The far end is point 0 and the object is point 1: an object at (2, 0, 5) with offset (0, 3,
    // 0) gives (2, 3, 5) and (2, 0, 5). Calling Enable again after a move places the beam anew.
    ray->SetPositionCount(2);
    ray->SetPosition(0, t->Position() + _offset);
    ray->SetPosition(1, t->Position());
    ray->SetEnabled(true);
}

void RayMarker::Disable() {
    if (eng::LineRenderer* ray = _ray.Get()) ray->SetEnabled(false);
}
