#pragma once
// An orbit camera on a camera object: turns with the Mouse action of its own input-map instance,
// follows `target` at `distance` and pulls in when a sphere cast toward the camera hits
// `blockingLayers`. The instance is created by the first orbit camera and shared by all; no code
// enables it, so until a scene or tool does the camera does not turn from input (SetAngles works).
// The transform step runs each frame, each physics step or after each frame, by `updateMode`.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

class GameControls;

enum class UpdateMode { Update = 0, FixedUpdate = 1, LateUpdate = 2, FixedLateUpdate = 3 };
template <>
struct eng::EnumNames<UpdateMode> {
    static constexpr const char* list[] = {"Update", "FixedUpdate", "LateUpdate", "FixedLateUpdate"};
    static constexpr const char* const* names = list;
    static constexpr int count = 4;
};

class CameraController : public eng::Component {
    ENG_COMPONENT(CameraController, eng::Component)
public:
    static void Describe(eng::Schema<CameraController>& s);

    // Settings
    eng::Ref<eng::Transform> target;
    eng::Ref<eng::Transform> rotationSpace;
    UpdateMode updateMode = UpdateMode::LateUpdate;
    bool lockCursor = true;
    bool smoothFollow = false;
    eng::Vector3 offset{0, 1.5f, 0.5f};
    float followSpeed = 10;
    float rotationSensitivity = 3.5f;
    float yMinLimit = -20;
    float yMaxLimit = 80;
    bool rotateAlways = true;
    bool rotateOnLeftButton = false;    // read by nothing
    bool rotateOnRightButton = false;   // read by nothing
    bool rotateOnMiddleButton = false;  // read by nothing
    float distance = 10;
    float minDistance = 4;
    float maxDistance = 10;
    float zoomSpeed = 10;
    float zoomSensitivity = 1;  // read by nothing
    int blockingLayers = 0;
    float blockingRadius = 1;
    float blockingSmoothTime = 0.1f;
    float blockingOriginOffset = 0;
    float blockedOffset = 0.5f;

    // State
    float x = 0;  // yaw, degrees
    float y = 0;  // pitch, degrees
    float distanceTarget = 0;
    eng::Vector3 position{0, 0, 0};
    eng::Quaternion rotation = eng::QuatIdentity();
    eng::Vector3 smoothPosition{0, 0, 0};
    eng::Ref<eng::Camera> cam;
    bool fixedFrame = false;
    float fixedDeltaTime = 0;
    eng::Quaternion r = eng::QuatIdentity();
    eng::Vector3 lastUp{0, 1, 0};
    float blockedDistance = 10;
    float blockedDistanceV = 0;

    // The orbit cameras' own instance of the map "Player" (created by the first, never enabled here).
    static inline std::unique_ptr<::GameControls> GameControls;

    void SetAngles(const eng::Quaternion& rotation);
    void SetAngles(float yaw, float pitch);
    void UpdateInput();
    void UpdateTransform();
    void UpdateTransform(float deltaTime);
    // The turning part of the input step, with a look delta already read.
    void ApplyLook(eng::Vector2 delta);

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    bool CamEnabled() const;
};
