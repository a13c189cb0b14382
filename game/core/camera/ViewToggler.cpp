/*
 * Snapshots the follow camera's distance, height offset and field of view at creation, then
 * switches between that snapshot and the zoomed settings each time the aim event fires. OnCreate
 * must find the framing first, because ToggleZoom works only through the references and values
 * stored there.
 */
#include "game/core/camera/ViewToggler.h"

#include "engine/core/Log.h"
#include "game/core/input/GameControls.h"
#include "game/player/WeaponAnimationSystem.h"

void ViewToggler::Describe(eng::Schema<ViewToggler>& s) {
    s.Field("_3rdPersonCam", &ViewToggler::_3rdPersonCam, "the player's follow camera")
        .Field("_zoomedDistance", &ViewToggler::_zoomedDistance, "camera distance while aiming")
        .Field("_zoomedYOffset", &ViewToggler::_zoomedYOffset, "tracked-object height offset while aiming")
        .Field("_zoomedFOV", &ViewToggler::_zoomedFOV, "field of view while aiming, degrees")
        .Field("_3rdPersonMask", &ViewToggler::_3rdPersonMask, "unused")
        .Field("_1stPersonMask", &ViewToggler::_1stPersonMask, "unused")
        .Field("character", &ViewToggler::character, "unused")
        .Op("ToggleZoom", &ViewToggler::ToggleZoom);
}

void ViewToggler::OnCreate() {
    eng::VirtualCamera* cam = _3rdPersonCam.Get();
    if (cam) _3rdPersonCamFraming = cam->GetComponent<eng::FollowFraming>();
    if (eng::FollowFraming* f = _3rdPersonCamFraming.Get()) {
        // Taken once, so zooming out later restores these values even if something else has
        // changed the camera since.
        _unzoomedDistance = f->CameraDistance;
        _unzoomedYOffset = f->TrackedObjectOffset.y;
        // cam is not null here, since the framing reference is filled only through it.
        _unzoomedFOV = cam->FieldOfView;
    } else {
        eng::Log::Warning("ViewToggler on '{}': no follow camera with a framing", gameObject().Name());
    }
    _camera = eng::Camera::main();
    _gameControls = &InputProvider::GameControls();
    WeaponAnimationSystem::OnAimToggled.Add(this, &ViewToggler::ToggleZoom);
}

void ViewToggler::OnDestroy() { WeaponAnimationSystem::OnAimToggled.Remove(this, &ViewToggler::ToggleZoom); }

// Writes absolute values rather than steps, so two calls with the same argument leave the camera
// as one would. Without a camera or framing it does nothing.
void ViewToggler::ToggleZoom(bool isZoomed) {
    eng::VirtualCamera* cam = _3rdPersonCam.Get();
    eng::FollowFraming* f = _3rdPersonCamFraming.Get();
    if (!cam || !f) return;
    f->CameraDistance = isZoomed ? _zoomedDistance : _unzoomedDistance;
    f->TrackedObjectOffset.y = isZoomed ? _zoomedYOffset : _unzoomedYOffset;
    cam->FieldOfView = isZoomed ? _zoomedFOV : _unzoomedFOV;
}
