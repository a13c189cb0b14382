/*
 * Keeps a list of enabled brains and steps each one: pick the highest virtual camera, update it,
 * then copy its pose and lens to this object.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/render/Camera.h"


namespace eng {

void CameraBrain::OnEnable() { s_brains.push_back(this); }

void CameraBrain::OnDisable() {
    s_brains.erase(std::remove(s_brains.begin(), s_brains.end(), this), s_brains.end());
}

void CameraBrain::ManualUpdate(float dt) {
    VirtualCamera* cam = VirtualCamera::Highest();
    _active = cam;
    if (!cam) return;
    // Must precede the copy, or the main camera would show the previous frame's pose.
    cam->UpdateOncePerFrame(dt);
    Transform& ct = cam->transform();
    transform().SetPositionAndRotation(ct.Position(), ct.Rotation());
    FieldOfView = cam->FieldOfView;
    if (Camera* c = GetComponent<Camera>()) c->fieldOfView = FieldOfView;
}

void CameraBrain::UpdateAll(float dt) {
    // By index: a brain step may enable or disable brains.
    for (size_t i = 0; i < s_brains.size(); ++i) s_brains[i]->ManualUpdate(dt);
}

}  // namespace eng
