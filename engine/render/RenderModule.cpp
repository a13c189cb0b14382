/*
 * Hooks particle simulation and drawing into the frame loop through Install, while AttachGl
 * separately supplies the device that drawing needs. Without a device the drawing and read-back
 * calls return early, so the same steps run headless. A frame draws texture cameras, then screen
 * cameras by depth, then the UI into the current screen framebuffer, from which ReadScreen and
 * WriteScreenshot take their pixels.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcess.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/UiPass.h"

namespace eng {

namespace {
RenderModule* g_module = nullptr;
render::GlTarget g_offscreen;
}  // namespace

void RegisterRenderComponents() {
    TypeOf<MeshRenderer>();
    TypeOf<SkinnedMeshRenderer>();
    TypeOf<LineRenderer>();
    TypeOf<ParticleSystem>();
    TypeOf<Decal>();
    TypeOf<Outline>();
    TypeOf<Camera>();
    TypeOf<Light>();
    TypeOf<PostProcessVolume>();
    TypeOf<PostProcessSettings>();
    TypeOf<Material>();
    TypeOf<Texture2D>();
    TypeOf<RenderTexture>();
    TypeOf<Sprite>();
}

RenderModule::RenderModule() { RegisterRenderComponents(); }

RenderModule::~RenderModule() {
    DetachGl();
    // Cleared only if it still points here, so destroying an older module leaves a newer installed
    // one in place.
    if (g_module == this) g_module = nullptr;
}

RenderModule* RenderModule::Instance() { return g_module; }

void RenderModule::Install(Engine&) {
    g_module = this;
    FrameLoop::SetStep(phase::PreLateUpdate, "ParticleSystemBeginUpdateAll",
                       [] { ParticleSystem::SimulateAll(Time::DeltaTime()); });
    // The step captures a bare `this`, so the module must be alive whenever "Render" runs.
    FrameLoop::SetStep(phase::PostLateUpdate, "Render", [this] { RenderFrame(); });
}

void RenderModule::BeforeWorldTeardown() {}

bool RenderModule::AttachGl() {
    if (_device) return true;
    // The device moves into _device only after Init succeeds, so HasGl() stays false on failure
    // and a later call can try again.
    auto dev = std::make_unique<render::GlDevice>();
    std::string err;
    if (!dev->Init(err)) {
        Log::Error("The renderer could not start: {}", err);
        return false;
    }
    _device = std::move(dev);
    _ui = std::make_unique<render::UiPass>(*_device);
    Log::Info("Renderer: {}", _device->Describe());
    return true;
}

void RenderModule::DetachGl() {
    if (!_device) return;
    // The UI pass was built on the device and the off-screen target is freed through it, so the
    // device itself goes last.
    _ui.reset();
    _device->FreeTarget(g_offscreen);
    _device.reset();
    _ownScreen = false;
}

std::string RenderModule::DeviceName() const { return _device ? _device->Describe() : "none"; }

void RenderModule::SetScreenFramebuffer(unsigned fbo, int w, int h) {
    _screenFbo = fbo;
    // A 0 x 0 size is stored as 1 x 1, so width / height stays a valid ratio.
    _screenW = std::max(w, 1);
    _screenH = std::max(h, 1);
    Screen::SetSize(_screenW, _screenH);
}

bool RenderModule::UseOffscreenScreen(int w, int h) {
    if (!_device) return false;
    if (!_device->MakeTarget(g_offscreen, w, h, false, true)) return false;
    _ownScreen = true;
    SetScreenFramebuffer(g_offscreen.fbo, w, h);
    return true;
}

bool RenderModule::ReadScreen(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!_device) return false;
    w = _screenW;
    h = _screenH;
    _device->ReadPixels(_screenFbo, w, h, rgba);
    return true;
}

bool RenderModule::WriteScreenshot(const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadScreen(px, w, h)) {
        Log::Error("No screenshot: nothing is being rendered");
        return false;
    }
    if (!png::Write(path, w, h, px)) {
        Log::Error("The screenshot could not be written to {}", path);
        return false;
    }
    Log::Info("Screenshot {}x{} written to {}", w, h, path);
    return true;
}

void RenderModule::RenderFrame() {
    // DrawFrame can return early, but EndFrame still runs, so headless frames are closed too.
    DrawFrame();
    Graphics::EndFrame();
}

void RenderModule::DrawFrame() {
    if (!_device) return;
    _device->BeginFrame();
    // Screen cameras are gathered afresh each frame and sorted by rising depth: depths 1, 0, 1
    // come out as 0, 1, 1, with the two equal ones in Camera::All() order. Texture cameras are not
    // sorted.
    _cameras.clear();
    for (Camera* c : Camera::All())
        if (!c->targetTexture) _cameras.push_back(c);
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (a handful of cameras).
    for (size_t i = 1; i < _cameras.size(); ++i)
        for (size_t j = i; j > 0 && _cameras[j]->depth < _cameras[j - 1]->depth; --j) std::swap(_cameras[j], _cameras[j - 1]);
    // Cameras drawing into textures go first, so the screen can show what they made.
    for (Camera* c : Camera::All())
        if (c->targetTexture) RenderCamera(*c);
    if (_cameras.empty()) {
        // Nothing looks at the scene: a dark screen rather than last frame's leftovers.
        glBindFramebuffer(GL_FRAMEBUFFER, _screenFbo);
        glViewport(0, 0, _screenW, _screenH);
        glClearColor(0.05f, 0.05f, 0.06f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : _cameras) _device->RenderCamera(*c, _screenFbo, _screenW, _screenH);
    // _ui is set and reset together with _device, so it needs no check of its own. With no screen
    // camera the UI still draws over the cleared screen.
    _ui->Draw(_screenFbo, _screenW, _screenH);
    ++_framesDrawn;
}

void RenderModule::RenderCamera(Camera& cam) {
    if (!_device) return;
    if (cam.targetTexture) {
        render::GlTarget& t = _device->TargetFor(*cam.targetTexture);
        _device->RenderCamera(cam, t.fbo, t.width, t.height);
        cam.targetTexture->MarkRendered();
    } else {
        _device->RenderCamera(cam, _screenFbo, _screenW, _screenH);
    }
}

void RenderModule::ReadRenderTexture(const RenderTexture& rt, std::vector<uint8_t>& out) {
    // Without a device `out` is left as it was; RenderTexture::ReadPixels relies on this to hand
    // back its own buffer.
    if (!_device) return;
    render::GlTarget& t = _device->TargetFor(const_cast<RenderTexture&>(rt));
    _device->ReadPixels(t.fbo, t.width, t.height, out);
}

}  // namespace eng
