/*
 * Holds the screen size and implements the camera, light and post-processing volume components.
 * Each component joins a registry for its type when enabled and leaves it when disabled; the
 * static lookups for the main camera, main light and active settings read those lists. For a
 * camera, the pixel size of its target gives the aspect, which shapes the projection. View()
 * bundles that with the view matrix and pixel size, and the point and ray conversions work from
 * this bundle.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcess.h"
#include "engine/render/Registry.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screen.h"

namespace eng {

namespace {
int g_screenW = 1280, g_screenH = 720;
}
int Screen::Width() { return g_screenW; }
int Screen::Height() { return g_screenH; }
void Screen::SetSize(int w, int h) {
    // At least one pixel each way: 0 x 0 is stored as 1 x 1, so Aspect() never divides by zero.
    g_screenW = std::max(w, 1);
    g_screenH = std::max(h, 1);
}

void Camera::Describe(Schema<Camera>& s) {
    s.Field("fieldOfView", &Camera::fieldOfView, "vertical field of view, degrees");
    s.Field("orthographic", &Camera::orthographic, "orthographic instead of perspective");
    s.Field("orthographicSize", &Camera::orthographicSize, "half the view height in world units");
    s.Field("nearClipPlane", &Camera::nearClipPlane, "metres");
    s.Field("farClipPlane", &Camera::farClipPlane, "metres");
    s.Field("depth", &Camera::depth, "draw order; lower first");
    s.Field("clearFlags", &Camera::clearFlags, "skybox, solidColor, depth or nothing");
    s.Field("backgroundColor", &Camera::backgroundColor, "clear colour; the sky's zenith colour");
    s.Field("cullingMask", &Camera::cullingMask, "layers drawn (-1: all)");
    s.Field("targetTexture", &Camera::targetTexture, "render texture to draw into instead of the screen");
}

const std::vector<Camera*>& Camera::All() { return render::Registry<Camera>::List(); }
void Camera::OnEnable() { render::Registry<Camera>::Add(this); }
void Camera::OnDisable() { render::Registry<Camera>::Remove(this); }

// Returns at the first live tagged camera, remembering the first live untagged one as the
// fallback. Null when no live camera is enabled, so callers must check.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : All()) {
        if (!c->Alive()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// While a target texture is set its size replaces the screen's, so the aspect and screen points
// are in the texture's pixels.
int Camera::PixelWidth() const { return targetTexture ? std::max(targetTexture->width, 1) : Screen::Width(); }
int Camera::PixelHeight() const { return targetTexture ? std::max(targetTexture->height, 1) : Screen::Height(); }
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

Matrix4 Camera::ProjectionMatrix() const {
    // Keeps the depth range above zero width whatever the settings: near 0 becomes 0.00001, and
    // near 0.3 with far 0.3 gives a far plane of 0.3001.
    float n = std::max(nearClipPlane, 1e-5f);
    float f = std::max(farClipPlane, n + 1e-4f);
    return orthographic ? render::OrthographicProjection(orthographicSize, Aspect(), n, f)
                        : render::PerspectiveProjection(fieldOfView, Aspect(), n, f);
}

Matrix4 Camera::WorldToCameraMatrix() const {
    return render::ViewMatrix(transform().Position(), transform().Rotation());
}

// Computed afresh on each call, so it follows changes to the transform, settings and target size
// at once.
render::CameraView Camera::View() const {
    render::CameraView v;
    v.view = WorldToCameraMatrix();
    v.projection = ProjectionMatrix();
    v.width = static_cast<float>(PixelWidth());
    v.height = static_cast<float>(PixelHeight());
    return v;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const { return render::WorldToScreenPoint(View(), p); }
Vector3 Camera::WorldToViewportPoint(const Vector3& p) const { return render::WorldToViewportPoint(View(), p); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const { return render::ScreenToWorldPoint(View(), p); }
Ray Camera::ScreenPointToRay(const Vector2& p) const { return render::ScreenPointToRay(View(), p); }
// Scales 0..1 viewport coordinates to pixels first: (0.5, 0.5) on a 1280 x 720 target becomes
// (640, 360).
Ray Camera::ViewportPointToRay(const Vector2& p) const {
    return ScreenPointToRay(Vector2(p.x * static_cast<float>(PixelWidth()), p.y * static_cast<float>(PixelHeight())));
}

void Camera::Render() {
    if (RenderModule* m = RenderModule::Instance()) m->RenderCamera(*this);
}

// ---- Light ----

void Light::Describe(Schema<Light>& s) {
    s.Field("color", &Light::color, "light colour");
    s.Field("intensity", &Light::intensity, "multiplier of the colour");
    s.Field("ambientColor", &Light::ambientColor, "light that reaches every surface");
    s.Field("shadows", &Light::shadows, "cast shadows");
    s.Field("shadowStrength", &Light::shadowStrength, "0 no darkening .. 1 full");
    s.Field("shadowDistance", &Light::shadowDistance, "metres around the camera that get shadows");
}
void Light::OnEnable() { render::Registry<Light>::Add(this); }
void Light::OnDisable() { render::Registry<Light>::Remove(this); }
// The front of the registry's list, with no comparison of intensity; null when no light is
// enabled.
Light* Light::Main() {
    auto& l = render::Registry<Light>::List();
    return l.empty() ? nullptr : l.front();
}

// ---- Post-processing ----

void PostProcessSettings::Describe(Schema<PostProcessSettings>& s) {
    s.Field("bloomEnabled", &PostProcessSettings::bloomEnabled, "bloom on or off");
    s.Field("bloomThreshold", &PostProcessSettings::bloomThreshold, "brightness where bloom starts");
    s.Field("bloomSoftThreshold", &PostProcessSettings::bloomSoftThreshold, "0 hard cut .. 1 soft knee");
    s.Field("bloomIntensity", &PostProcessSettings::bloomIntensity, "strength of the glow");
}
void PostProcessVolume::Describe(Schema<PostProcessVolume>& s) {
    s.Field("settings", &PostProcessVolume::settings, "a PostProcessSettings asset");
}
void PostProcessVolume::OnCreate() {
    // A volume without an asset gets default settings of its own, so Active() has something to
    // return for it.
    if (!settings) settings = std::make_shared<PostProcessSettings>();
}
void PostProcessVolume::OnEnable() { render::Registry<PostProcessVolume>::Add(this); }
void PostProcessVolume::OnDisable() { render::Registry<PostProcessVolume>::Remove(this); }
// The pointer is borrowed from the front volume, which shares ownership of the settings; don't
// keep it after that volume goes or its settings are replaced. Null when no volume is enabled.
PostProcessSettings* PostProcessVolume::Active() {
    auto& l = render::Registry<PostProcessVolume>::List();
    return l.empty() ? nullptr : l.front()->settings.get();
}

}  // namespace eng
