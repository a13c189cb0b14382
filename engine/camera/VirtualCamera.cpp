/*
 * Keeps the list of enabled virtual cameras, picks the one that should be live, and computes its
 * pose from the optional look and framing components. A brain calls Highest, then
 * UpdateOncePerFrame, then reads the transform.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>

#include "engine/camera/FollowFraming.h"
#include "engine/camera/PanTiltLook.h"
#include "engine/core/Time.h"

namespace eng {

void VirtualCamera::Describe(Schema<VirtualCamera>& s) {
    s.Field("Priority", &VirtualCamera::Priority, "the live camera of highest priority drives the main camera")
        .Field("Follow", &VirtualCamera::Follow, "the object the follow framing keeps in view")
        .Field("FieldOfView", &VirtualCamera::FieldOfView, "vertical field of view of the lens, degrees");
}

void VirtualCamera::OnEnable() {
    // Enabling again takes a new, higher number, so a camera switched off and on wins ties.
    _activation = ++s_activations;
    s_live.push_back(this);
}

void VirtualCamera::OnDisable() {
    s_live.erase(std::remove(s_live.begin(), s_live.end(), this), s_live.end());
}

VirtualCamera* VirtualCamera::Highest() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : s_live) {
        // Priorities 10, 10 and 5 with activations 1, 2 and 3 pick the second camera: activation
        // counts only between equal priorities.
        if (!best || c->Priority > best->Priority ||
            (c->Priority == best->Priority && c->_activation > best->_activation))
            best = c;
    }
    return best;
}

void VirtualCamera::UpdateCameraState(float dt) {
    Transform& t = transform();
    Quaternion rotation = t.Rotation();
    // Rotation first, so the framing places the camera behind the target along this frame's view.
    if (PanTiltLook* look = GetComponent<PanTiltLook>(); look && look->Enabled()) {
        look->UpdateLook(dt);
        rotation = look->Rotation();
        t.SetRotation(rotation);
    }
    if (FollowFraming* framing = GetComponent<FollowFraming>(); framing && framing->Enabled()) {
        // With no look, `rotation` is the object's own. Without a follow target the position stays
        // as it is.
        if (Transform* target = Follow.Get()) t.SetPosition(framing->CameraPosition(target->Position(), rotation));
    }
}

void VirtualCamera::UpdateOncePerFrame(float dt) {
    uint64_t frame = Time::FrameCount();
    // The initial UINT64_MAX differs from any real frame number, so the first call goes through. A
    // later call in the same frame keeps the pose and ignores its dt.
    if (_updatedFrame == frame) return;
    _updatedFrame = frame;
    UpdateCameraState(dt);
}

}  // namespace eng
