#pragma once
// The renderer's pure maths: our left-handed frame (+Z forward) goes to GL clip space in the
// projection only; screen points are pixels with the origin bottom-left and z the distance
// along the camera's forward axis. Nothing here touches GL, so it is tested headless.
#include "engine/render/Geometry.h"
#include "engine/core/Math.h"

namespace eng::render {

// World to camera space: the inverse of the camera's pose, no axis flip.
Matrix4 ViewMatrix(const Vector3& position, const Quaternion& rotation);
// Camera space (+Z forward) to GL clip space (depth -1..1).
Matrix4 PerspectiveProjection(float fovYDegrees, float aspect, float nearPlane, float farPlane);
Matrix4 OrthographicProjection(float halfHeight, float aspect, float nearPlane, float farPlane);

struct CameraView {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    float width = 1;  // pixels
    float height = 1;
};

Vector3 WorldToScreenPoint(const CameraView& cv, const Vector3& world);
Vector3 WorldToViewportPoint(const CameraView& cv, const Vector3& world);
// A screen point (x, y pixels, z distance in front of the camera) back to the world.
Vector3 ScreenToWorldPoint(const CameraView& cv, const Vector3& screen);
// From the near plane through the screen point; direction unit length.
Ray ScreenPointToRay(const CameraView& cv, const Vector2& screen);

// An orthographic camera looking along `forward` that frames a box, as the icon capture does:
// it stands 1.5 x the box's size length back from the centre.
struct OrthoFraming {
    Vector3 position{0, 0, 0};
    float halfHeight = 0;
    float nearPlane = 0.001f;
    float farPlane = 0;
};
OrthoFraming FrameBounds(const Bounds& b, const Vector3& forward, float aspect);

// The world box around a local box moved by a matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4& m);

// The light's view-projection for a directional shadow map covering a sphere around `focus`.
Matrix4 DirectionalShadowMatrix(const Quaternion& lightRotation, const Vector3& focus, float radius);

}  // namespace eng::render
