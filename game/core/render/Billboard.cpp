/*
 * Aims the transform at the camera taken in OnStart; without one the rotation stays.
 */
#include "game/core/render/Billboard.h"

void Billboard::OnLateFrame() {
    if (eng::Camera* cam = _camera.Get()) transform().LookAt(cam->transform().Position());
}
