/*
 * Reads the main camera once, at start, so a main camera chosen later does not reach the canvas.
 */
#include "game/core/render/SetMainCameraForCanvas.h"

#include "engine/render/Camera.h"

void SetMainCameraForCanvas::Describe(eng::Schema<SetMainCameraForCanvas>& s) {
    s.Field("_canvas", &SetMainCameraForCanvas::_canvas, "the canvas that gets the main camera");
}

void SetMainCameraForCanvas::OnStart() {
    if (eng::ui::Canvas* c = _canvas.Get()) c->worldCamera = eng::Camera::main();
}
