#pragma once
// A virtual camera: a pose and a lens that the brain copies onto the main camera while this is
// the live camera of highest priority. An optional pan-and-tilt look on the same object sets the
// rotation and an optional follow framing the position; without them the object's own pose is
// used. Only the camera the brain picks is updated each frame (the others keep their last pose).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class FollowFraming;
class PanTiltLook;

class VirtualCamera : public Component {
    ENG_COMPONENT(VirtualCamera, Component)
public:
    static void Describe(Schema<VirtualCamera>& s);

    // Settings
    int Priority = 10;
    Ref<Transform> Follow;      // what the framing keeps in view
    float FieldOfView = 60.0f;  // lens, vertical, degrees

    // Moves the object to this frame's pose (look, then framing).
    void UpdateCameraState(float dt);
    // The same, at most once per frame, so two brains never apply the look input twice.
    void UpdateOncePerFrame(float dt);

    // The enabled camera of highest priority; among equals the one enabled last. Null when none.
    static VirtualCamera* Highest();
    static const std::vector<VirtualCamera*>& Live() { return s_live; }
    uint64_t ActivationOrder() const { return _activation; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<VirtualCamera*> s_live;
    static inline uint64_t s_activations = 0;
    uint64_t _activation = 0;
    uint64_t _updatedFrame = UINT64_MAX;
};

}  // namespace eng
