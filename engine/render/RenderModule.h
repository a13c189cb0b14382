#pragma once
// The render module: simulates particles each frame and, once a GL context is attached (the
// window's or an off-screen one), draws every camera and then the UI canvases in the frame's
// "Render" step. Headless runs install it too but never attach GL, so no GL call is made.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {
class Camera;
class RenderTexture;
namespace render {
class GlDevice;
class UiPass;
}  // namespace render

class RenderModule : public EngineModule {
public:
    RenderModule();
    ~RenderModule() override;
    const char* ModuleName() const override { return "Render"; }
    void Install(Engine& engine) override;
    void BeforeWorldTeardown() override;

    static RenderModule* Instance();

    // With a GL 3.3 context current: builds the device. False (and a log line) when it can't.
    bool AttachGl();
    void DetachGl();
    bool HasGl() const { return _device != nullptr; }
    std::string DeviceName() const;

    // Where the screen is: the window's framebuffer (0) or an off-screen target made here.
    void SetScreenFramebuffer(unsigned fbo, int width, int height);
    bool UseOffscreenScreen(int width, int height);
    // The screen's pixels after the last frame, RGBA8 rows bottom to top.
    bool ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height);
    // The last frame on the screen as a PNG file; false (and a log line) when it can't.
    bool WriteScreenshot(const std::string& path);

    void RenderFrame();
    void RenderCamera(Camera& cam);
    void ReadRenderTexture(const RenderTexture& rt, std::vector<uint8_t>& out);
    uint64_t FramesDrawn() const { return _framesDrawn; }

private:
    void DrawFrame();
    std::unique_ptr<render::GlDevice> _device;
    std::unique_ptr<render::UiPass> _ui;
    unsigned _screenFbo = 0;
    int _screenW = 1280, _screenH = 720;
    bool _ownScreen = false;
    std::vector<Camera*> _cameras;
    uint64_t _framesDrawn = 0;
};

// Makes every render component and asset type known to scene files.
void RegisterRenderComponents();

}  // namespace eng
