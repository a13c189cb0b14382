// The renderer's per-frame work: CPU particles headless, and a full GL frame of
// 500 lit props with shadows through an off-screen context (skipped when none can be made).
// Each reports heap allocations per frame, which should stay at zero once warmed up.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/Offscreen.h"

using namespace eng;

namespace {

EngineOptions Options(const char* name) {
    Log::SetEcho(false);
    EngineOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / name).string();
    o.openPrefs = false;
    o.logFile = false;
    return o;
}

template <class F>
void Measure(benchmark::State& state, F&& frame) {
    for (int i = 0; i < 10; ++i) frame();
    size_t before = bench_support::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(frames) : 0.0;
}

void BM_Particles(benchmark::State& state) {
    Engine engine(Options("bench-particles"));
    engine.AddModule<RenderModule>();
    for (int i = 0; i < 20; ++i) {
        GameObject* g = engine.world().CreateObject("fx");
        g->SetActive(false);
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->maxParticles = 500;
        ps->rateOverTime = 400;
        ps->startLifetime = 2;
        ps->gravityModifier = 0.5f;
        g->SetActive(true);
    }
    Measure(state, [&] { engine.RunFrame(1.0f / 60.0f); });
}
BENCHMARK(BM_Particles)->Unit(benchmark::kMicrosecond);

void BM_GlFrame(benchmark::State& state) {
    std::string why;
    auto ctx = render::OffscreenContext::Create(why);
    if (!ctx) {
        state.SkipWithError(("no EGL context: " + why).c_str());
        return;
    }
    {
        Engine engine(Options("bench-gl-frame"));
        auto* rm = engine.AddModule<RenderModule>();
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
            g->transform().SetPosition({static_cast<float>(i % 25) - 12.0f, 0.5f, static_cast<float>(i / 25)});
            g->AddComponent<MeshRenderer>()->mesh = i % 2 ? PrimitiveType::Box : PrimitiveType::Sphere;
        }
        Measure(state, [&] {
            engine.RunFrame(1.0f / 60.0f);
            glFinish();
        });
        rm->DetachGl();
    }
}
BENCHMARK(BM_GlFrame)->Unit(benchmark::kMillisecond);

}  // namespace
