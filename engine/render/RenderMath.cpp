/*
 * Builds view, projection and shadow matrices, and maps points between the world, the viewport (0
 * to 1) and screen pixels. Camera space is left-handed with +Z forward, and clip depth runs from
 * -1 to 1. Screen y grows upwards from the bottom edge. The screen-to-world functions invert the
 * same CameraView matrices that the forward ones apply, so both need the same view and pixel size.
 */
#include "engine/render/RenderMath.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng::render {

// The inverse of the camera's pose, built with unit scale so that scaling the object cannot
// distort the view.
Matrix4 ViewMatrix(const Vector3& position, const Quaternion& rotation) {
    return glm::inverse(TRS(position, rotation, Vec3One));
}

Matrix4 PerspectiveProjection(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(fovYDegrees * math::Deg2Rad, aspect, nearPlane, farPlane);
}

Matrix4 OrthographicProjection(float halfHeight, float aspect, float nearPlane, float farPlane) {
    float hw = halfHeight * aspect;
    return glm::orthoLH_NO(-hw, hw, -halfHeight, halfHeight, nearPlane, farPlane);
}

Vector3 WorldToViewportPoint(const CameraView& cv, const Vector3& world) {
    Vector4 v = cv.view * Vector4(world, 1.0f);
    Vector4 c = cv.projection * v;
    // Under perspective w is the depth in front of the camera, so a point in the camera's plane
    // would divide by zero. Behind the camera x and y come out mirrored; the returned z is
    // negative there.
    float w = std::abs(c.w) < 1e-12f ? 1e-12f : c.w;
    return {(c.x / w) * 0.5f + 0.5f, (c.y / w) * 0.5f + 0.5f, v.z};
}

Vector3 WorldToScreenPoint(const CameraView& cv, const Vector3& world) {
    Vector3 vp = WorldToViewportPoint(cv, world);
    return {vp.x * cv.width, vp.y * cv.height, vp.z};
}

namespace {
Vector3 Unproject(const Matrix4& invViewProj, float nx, float ny, float nz) {
    Vector4 p = invViewProj * Vector4(nx, ny, nz, 1.0f);
    return Vector3(p) / p.w;
}
// Pixel 600 of a width of 800 gives 600 / 800 * 2 - 1 = 0.5.
Vector2 ToNdc(const CameraView& cv, const Vector2& s) {
    return {s.x / cv.width * 2.0f - 1.0f, s.y / cv.height * 2.0f - 1.0f};
}
}  // namespace

Vector3 ScreenToWorldPoint(const CameraView& cv, const Vector3& screen) {
    // Find the camera-space point at depth z under the pixel, then move it to the world.
    Vector2 n = ToNdc(cv, {screen.x, screen.y});
    Matrix4 invProj = glm::inverse(cv.projection);
    Vector4 nearP = invProj * Vector4(n.x, n.y, -1.0f, 1.0f);
    Vector4 farP = invProj * Vector4(n.x, n.y, 1.0f, 1.0f);
    Vector3 a = Vector3(nearP) / nearP.w, b = Vector3(farP) / farP.w;
    // Depth is linear along the near-to-far line, in both projections. t is not clamped, so depths
    // outside the planes extrapolate.
    float t = std::abs(b.z - a.z) < 1e-12f ? 0.0f : (screen.z - a.z) / (b.z - a.z);
    Vector3 cam = a + (b - a) * t;
    return Vector3(glm::inverse(cv.view) * Vector4(cam, 1.0f));
}

Ray ScreenPointToRay(const CameraView& cv, const Vector2& screen) {
    Vector2 n = ToNdc(cv, screen);
    Matrix4 inv = glm::inverse(cv.projection * cv.view);
    // The ray starts on the near plane, not at the camera's position.
    Vector3 a = Unproject(inv, n.x, n.y, -1.0f);
    Vector3 b = Unproject(inv, n.x, n.y, 1.0f);
    return MakeRay(a, b - a);
}

OrthoFraming FrameBounds(const Bounds& b, const Vector3& forward, float aspect) {
    OrthoFraming f;
    float d = 1.5f * Magnitude(b.Size());
    f.position = b.center - Normalized(forward) * d;
    f.nearPlane = 0.001f;
    // Half extents (1, 2, 2) have length 3, so d is 9 and the far plane 12, enough for the
    // farthest corner from any direction.
    f.farPlane = Magnitude(b.extents) + d;
    f.halfHeight = std::max(b.extents.x, b.extents.y) * aspect;
    return f;
}

Bounds TransformBounds(const Bounds& local, const Matrix4& m) {
    Vector3 c = Vector3(m * Vector4(local.center, 1.0f));
    // Extents of a rotated box: the absolute matrix applied to the half size.
    Vector3 e{0, 0, 0};
    // Absolute values stop opposite signs cancelling: a quarter turn about Y takes half extents
    // (1, 2, 3) to (3, 2, 1).
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) e[row] += std::abs(m[col][row]) * local.extents[col];
    Bounds out;
    out.center = c;
    out.extents = e;
    return out;
}

Matrix4 DirectionalShadowMatrix(const Quaternion& lightRotation, const Vector3& focus, float radius) {
    Vector3 fwd = lightRotation * Vec3Forward;
    // Two radii back puts the focus mid-depth: radius 10 gives a depth range of 0 to 40 with the
    // focus at 20.
    Vector3 eye = focus - fwd * (radius * 2.0f);
    Matrix4 view = ViewMatrix(eye, lightRotation);
    Matrix4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
    return proj * view;
}

}  // namespace eng::render
