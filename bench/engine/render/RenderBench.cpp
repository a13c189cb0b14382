// The renderer's per-frame work: CPU particles headless, a full GL frame of 500 lit props with
// shadows, and a canvas of sprite images (PNG files, simple, sliced and filled) through an
// off-screen context (skipped when none can be made).
// Each reports heap allocations per frame, which should stay at zero once warmed up.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/FrameMeasure.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Png.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/Offscreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

using namespace eng;

namespace {

// Echo is turned off before the engine exists, so its start-up messages are covered too. The name
// becomes a folder under the temp folder, and each bench here passes a different one.
EngineOptions Options(const char* name) {
    Log::SetEcho(false);
    EngineOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / name).string();
    o.openPrefs = false;
    o.logFile = false;
    return o;
}


void BM_Particles(benchmark::State& state) {
    Engine engine(Options("bench-particles"));
    engine.AddModule<RenderModule>();
    for (int i = 0; i < 20; ++i) {
        GameObject* g = engine.world().CreateObject("fx");
        // Configured while inactive and switched on at the end, so the system becomes active with
        // these settings in place.
        g->SetActive(false);
        auto* ps = g->AddComponent<ParticleSystem>();
        // The cap is the limit that counts: 400 a second living 2 seconds would mean 800
        // particles, but 500 are reached after about 1.25 seconds, or 75 frames. Twenty systems at
        // their cap hold 10,000.
        ps->maxParticles = 500;
        ps->rateOverTime = 400;
        ps->startLifetime = 2;
        ps->gravityModifier = 0.5f;
        g->SetActive(true);
    }
    bench_support::MeasureFrames(state, [&] { engine.RunFrame(1.0f / 60.0f); });
}
BENCHMARK(BM_Particles)->Unit(benchmark::kMicrosecond);

void BM_GlFrame(benchmark::State& state) {
    std::string why;
    auto ctx = render::OffscreenContext::Create(why);
    // Without a context the run is marked as skipped, with the reason Create left in `why`, before
    // any engine is made.
    if (!ctx) {
        state.SkipWithError(("no EGL context: " + why).c_str());
        return;
    }
    {
        // Scoped so that the engine is destroyed while the context, declared outside, still
        // exists.
        Engine engine(Options("bench-gl-frame"));
        auto* rm = engine.AddModule<RenderModule>();
        // The order matters: the off-screen target is asked for only if attaching GL succeeded, as
        // the second call is not made after a failure.
        if (!rm->AttachGl() || !rm->UseOffscreenScreen(640, 360)) {
            state.SkipWithError("the renderer did not start");
            return;
        }
        GameObject* cam = engine.world().CreateObject("cam");
        cam->transform().SetPosition({0, 8, -20});
        cam->transform().SetEulerAngles({20, 0, 0});
        cam->AddComponent<Camera>();
        engine.world().CreateObject("sun")->AddComponent<Light>()->transform().SetEulerAngles({50, -30, 0});
        for (int i = 0; i < 500; ++i) {
            GameObject* g = engine.world().CreateObject("prop");
            // 25 columns by 20 rows, one unit apart, with x from -12 to 12 and z from 0 to 19.
            // Prop 30 stands at (-7, 0.5, 1).
            g->transform().SetPosition({static_cast<float>(i % 25) - 12.0f, 0.5f, static_cast<float>(i / 25)});
            // 250 of each shape. As a row has an odd number of props, the shapes alternate along
            // both axes like a chessboard.
            g->AddComponent<MeshRenderer>()->mesh = i % 2 ? PrimitiveType::Box : PrimitiveType::Sphere;
        }
        bench_support::MeasureFrames(state, [&] {
            engine.RunFrame(1.0f / 60.0f);
            // Waits for the GL work of this frame, so it is timed here and does not spill into a
            // later one.
            glFinish();
        });
        // Detached while both the engine and the context are still alive.
        rm->DetachGl();
    }
}
BENCHMARK(BM_GlFrame)->Unit(benchmark::kMillisecond);

// The touch controls' case, scaled up: 60 sprite images over the frame. Sprites are read from
// their files once; a frame should allocate nothing.
void BM_UiSprites(benchmark::State& state) {
    std::string why;
    auto ctx = render::OffscreenContext::Create(why);
    if (!ctx) {
        state.SkipWithError(("no EGL context: " + why).c_str());
        return;
    }
    {
        Engine engine(Options("bench-ui-sprites"));
        auto* rm = engine.AddModule<RenderModule>();
        engine.AddModule<ui::UiModule>();
        if (!rm->AttachGl() || !rm->UseOffscreenScreen(640, 360)) {
            state.SkipWithError("the renderer did not start");
            return;
        }
        std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench-ui-sprites";
        std::filesystem::create_directories(dir);
        std::vector<std::string> sprites;
        for (int k = 0; k < 4; ++k) {
            // 64 by 64 pixels of 4 bytes each, all set to one value per file: 40, 100, 160 and
            // 220. A fifth file would give 280, which wraps to 24 in a byte. Alpha gets the same
            // value as the colours, so the images are partly transparent.
            std::vector<uint8_t> px(64 * 64 * 4, static_cast<uint8_t>(60 * k + 40));
            sprites.push_back((dir / ("s" + std::to_string(k) + ".png")).string());
            // The files are written before any image refers to them, and a later run overwrites
            // the same four.
            png::Write(sprites.back(), 64, 64, px);
        }
        engine.world().CreateObject("cam")->AddComponent<Camera>();
        GameObject* canvas = engine.world().CreateObject("canvas");
        canvas->AddComponent<ui::Canvas>();
        for (int i = 0; i < 60; ++i) {
            GameObject* g = engine.world().CreateObject("img");
            g->transform().SetParent(&canvas->transform(), false);
            auto* rt = g->AddComponent<ui::RectTransform>();
            rt->SetSizeDelta({60, 60});
            // 10 columns and 6 rows at a spacing equal to the image size, so the images touch
            // without overlapping and cover 600 by 360. Image 23 is at (-90, -30).
            rt->SetAnchoredPosition({static_cast<float>(i % 10) * 60 - 270, static_cast<float>(i / 10) * 60 - 150});
            auto* img = g->AddComponent<ui::Image>();
            // The sprite repeats every 4 images and the type every 3, so all 12 pairings occur,
            // five times each among the 60.
            img->sprite = sprites[static_cast<size_t>(i % 4)];
            // The remainder 0 gives sliced, 1 filled and 2 simple, 20 images of each.
            img->type = i % 3 == 0 ? ui::ImageType::Sliced : i % 3 == 1 ? ui::ImageType::Filled : ui::ImageType::Simple;
            // The border and fill settings go on every image, whatever its type. Borders of 16
            // leave a 32 by 32 centre in the 64-pixel sprite.
            img->sliceBorder = {16, 16, 16, 16};
            img->fillMethod = ui::FillMethod::Radial360;
            img->SetFillAmount(0.6f);
        }
        bench_support::MeasureFrames(state, [&] {
            engine.RunFrame(1.0f / 60.0f);
            glFinish();
        });
        rm->DetachGl();
    }
}
BENCHMARK(BM_UiSprites)->Unit(benchmark::kMillisecond);

}  // namespace
