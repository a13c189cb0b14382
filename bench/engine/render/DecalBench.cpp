// Decals at their cap: 200 live marks on a wall, headless and drawn through an off-screen
// context, with and without new marks projected every frame (each one reuses the oldest).
// Heap allocations per steady frame should be zero.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/FrameMeasure.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/Light.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/Offscreen.h"

using namespace eng;

namespace {

// The cap, the number of marks that fill the wall and the final check in Measure all use this
// value. Scene's grid of 20 columns and 10 rows fits exactly 200, and the error text spells the
// number out, so change them together.
constexpr int kCap = 200;

// Each bench passes its own folder name, which keeps their data folders apart under the temp
// folder.
EngineOptions Options(const char* name) {
    Log::SetEcho(false);
    EngineOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / name).string();
    o.openPrefs = false;
    o.logFile = false;
    return o;
}

// A wall, a camera on it and a decal template capped at 200, filled to the cap.
GameObject* Scene(Engine& engine) {
    World& w = engine.world();
    GameObject* cam = w.CreateObject("cam");
    cam->transform().SetPosition({0, 0, -12});
    cam->AddComponent<Camera>();
    w.CreateObject("sun")->AddComponent<Light>()->transform().SetEulerAngles({30, 20, 0});
    GameObject* wall = w.CreateObject("wall");
    wall->SetStatic(true);
    wall->transform().SetLocalScale({20, 10, 1});
    // One unit thick and centred at z = 0.5, so the face towards the camera lies at z = 0, the
    // plane the marks are projected on.
    wall->transform().SetPosition({0, 0, 0.5f});
    wall->AddComponent<MeshRenderer>();
    GameObject* tmpl = w.CreateObject("hole");
    // The template stays inactive: Measure expects exactly kCap decal renderers, which leaves no
    // room for the template itself.
    tmpl->SetActive(false);
    auto* d = tmpl->AddComponent<Decal>();
    d->maxLive = kCap;
    d->size = {0.4f, 0.4f};
    d->color = {0.1f, 0.1f, 0.1f, 1};
    // One mark per unit cell of the 20 by 10 wall. Mark 45 falls in column 5, row 2, at (-4.5,
    // -2.5).
    for (int i = 0; i < kCap; ++i) DecalProjector::Project(tmpl, {float(i % 20) - 9.5f, float(i / 20) - 4.5f, 0}, QuatIdentity());
    return tmpl;
}

// Projects `perFrame` marks, then runs a frame.
template <class After>
void Measure(benchmark::State& state, Engine& engine, GameObject* tmpl, int perFrame, After&& after) {
    // Keeps counting across frames, so new marks move over the wall instead of piling up on one
    // spot. Since 37 and 19 share no factor, positions repeat only after 703 marks; mark 40 lands
    // at (-7.5, -3.5).
    int n = 0;
    auto frame = [&] {
        for (int i = 0; i < perFrame; ++i, ++n)
            DecalProjector::Project(tmpl, {float(n % 37) * 0.5f - 9, float(n % 19) * 0.5f - 4.5f, 0}, QuatIdentity());
        engine.RunFrame(1.0f / 60.0f);
        // Runs inside the measured frame, so whatever the caller waits for here is part of the
        // time.
        after();
    };
    bench_support::MeasureFrames(state, frame);
    int drawn = 0;
    // The comparison adds 1 for a decal renderer and 0 for any other kind, such as the wall's
    // mesh.
    for (Renderer* r : Renderer::All()) drawn += r->Kind() == RendererKind::Decal;
    // Both the projector's own count and the renderer list must agree with the cap; otherwise the
    // timing belongs to a different scene and the run is reported as an error.
    if (DecalProjector::LiveCount(tmpl) != kCap || drawn != kCap)
        state.SkipWithError("the scene no longer holds exactly 200 live decals");
    state.counters["live_decals"] = drawn;
}

void BM_Decals(benchmark::State& state) {
    // The projector is used through static calls and is not owned by the engine, so it is reset
    // before a run to start without marks from an earlier one.
    DecalProjector::Reset();
    Engine engine(Options("bench-decals"));
    engine.AddModule<RenderModule>();
    GameObject* tmpl = Scene(engine);
    Measure(state, engine, tmpl, static_cast<int>(state.range(0)), [] {});
    DecalProjector::Reset();
}
BENCHMARK(BM_Decals)->Arg(0)->Arg(10)->ArgName("spawned_per_frame")->Unit(benchmark::kMicrosecond);

void BM_GlDecals(benchmark::State& state) {
    std::string why;
    auto ctx = render::OffscreenContext::Create(why);
    if (!ctx) {
        state.SkipWithError(("no EGL context: " + why).c_str());
        return;
    }
    DecalProjector::Reset();
    {
        // The inner scope destroys the engine before the final Reset and before the context, which
        // was created first and so outlives it.
        Engine engine(Options("bench-gl-decals"));
        auto* rm = engine.AddModule<RenderModule>();
        if (!rm->AttachGl() || !rm->UseOffscreenScreen(640, 360)) {
            state.SkipWithError("the renderer did not start");
            return;
        }
        GameObject* tmpl = Scene(engine);
        // glFinish blocks until the GL commands are complete, so the time covers the drawing and
        // not just its submission.
        Measure(state, engine, tmpl, static_cast<int>(state.range(0)), [] { glFinish(); });
        rm->DetachGl();
    }
    DecalProjector::Reset();
}
BENCHMARK(BM_GlDecals)->Arg(0)->Arg(10)->ArgName("spawned_per_frame")->Unit(benchmark::kMillisecond);

}  // namespace
