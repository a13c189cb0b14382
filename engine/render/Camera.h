#pragma once
// A camera: perspective or orthographic, drawn in depth order (lower first) into the screen or
// its target texture. Camera::main() is the first enabled camera tagged "MainCamera", or the
// first enabled camera when none is tagged.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Geometry.h"
#include "engine/render/RenderMath.h"
#include "engine/render/Texture.h"

namespace eng {

enum class CameraClearFlags : uint8_t { Skybox, SolidColor, Depth, Nothing };
template <>
struct EnumNames<CameraClearFlags> {
    static constexpr const char* const list[] = {"skybox", "solidColor", "depth", "nothing"};
    static constexpr const char* const* names = list;
    static constexpr int count = 4;
};

class Camera : public Component {
    ENG_COMPONENT(Camera, Component)
    static constexpr bool RegistersEarly = true;  // registered before game components are created
public:
    // Settings
    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.36f, 0.56f, 0.86f, 1.0f};  // solid clear, and the sky's zenith
    int cullingMask = -1;
    std::shared_ptr<RenderTexture> targetTexture;
    static void Describe(Schema<Camera>& s);

    static Camera* main();
    static const std::vector<Camera*>& All();

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;
    Matrix4 ProjectionMatrix() const;    // to GL clip space
    Matrix4 WorldToCameraMatrix() const;  // our frame, +Z forward
    render::CameraView View() const;

    Vector3 WorldToScreenPoint(const Vector3& p) const;
    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 ScreenToWorldPoint(const Vector3& p) const;
    Ray ScreenPointToRay(const Vector2& p) const;
    Ray ScreenPointToRay(const Vector3& p) const { return ScreenPointToRay(Vector2(p.x, p.y)); }
    Ray ViewportPointToRay(const Vector2& p) const;

    // Draws this camera now (into its target texture), when a GL context exists.
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
