// A HUD-sized UI: two canvases of 20 panels with 12 images each (about 500 elements) and the
// mouse resting over one of them. Frame cost and layout passes per frame when nothing changes
// (the usual frame: no layout, no hit test), when one element's rect changes every frame (a
// layout and a hit test), and with every canvas laid out each frame, as the UI once did.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/FrameMeasure.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

using namespace eng;
using namespace eng::ui;

namespace {

enum class Churn { None, OneRect, EveryCanvas };

void RunHud(benchmark::State& state, Churn churn) {
    Log::SetEcho(false);
    EngineOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / "bench-ui").string();
    o.openPrefs = false;
    o.logFile = false;
    Engine engine(o);
    engine.AddModule<input::InputModule>();
    engine.AddModule<UiModule>();
    input::SetScreenSize({1280, 720});
    World& w = engine.world();
    std::vector<Canvas*> canvases;
    RectTransform* wobbly = nullptr;
    int elements = 0;
    for (int c = 0; c < 2; ++c) {
        GameObject* co = w.CreateObject("Canvas");
        canvases.push_back(co->AddComponent<Canvas>());
        for (int p = 0; p < 20; ++p) {
            GameObject* po = w.CreateObject("Panel");
            po->transform().SetParent(&co->transform(), false);
            auto* prt = po->AddComponent<RectTransform>();
            prt->SetAnchorMin({0.05f * static_cast<float>(p % 5), 0.2f * static_cast<float>(p / 5)});
            prt->SetAnchorMax(prt->anchorMin() + Vector2{0.04f, 0.15f});
            prt->SetSizeDelta({0, 0});
            for (int i = 0; i < 12; ++i) {
                GameObject* io = w.CreateObject("Icon");
                io->transform().SetParent(&po->transform(), false);
                auto* rt = io->AddComponent<RectTransform>();
                rt->SetAnchorMin({0, 0});
                rt->SetAnchorMax({0, 0});
                rt->SetPivot({0, 0});
                rt->SetSizeDelta({8, 8});
                rt->SetAnchoredPosition({static_cast<float>(i % 4) * 10, static_cast<float>(i / 4) * 10});
                io->AddComponent<Image>();
                if (!wobbly) wobbly = rt;
                ++elements;
            }
        }
    }
    // Resting over an icon of the first panel.
    input::MoveMouse(wobbly->LocalToScreen({4, 4}));
    int frame = 0;
    const uint64_t passes0 = Canvas::LayoutPasses();
    bench_support::MeasureFrames(state, [&] {
        ++frame;
        if (churn == Churn::OneRect) wobbly->SetSizeDelta({8.0f + static_cast<float>(frame % 2), 8});
        if (churn == Churn::EveryCanvas)
            for (Canvas* c : canvases) c->UpdateLayout();
        engine.RunFrame(1.0f / 60.0f);
    });
    const uint64_t passes = Canvas::LayoutPasses() - passes0;
    if (!EventSystem::current() || !EventSystem::current()->IsPointerOverGameObject()) {
        state.SkipWithError("the mouse is not over the HUD");
        return;
    }
    const double frames = static_cast<double>(state.iterations()) + 10;
    state.counters["elements"] = elements;
    state.counters["layouts_per_frame"] = static_cast<double>(passes) / frames;
}

void BM_Hud_Idle(benchmark::State& state) { RunHud(state, Churn::None); }
void BM_Hud_OneRectChangesEachFrame(benchmark::State& state) { RunHud(state, Churn::OneRect); }
void BM_Hud_EveryCanvasLaidOutEachFrame(benchmark::State& state) { RunHud(state, Churn::EveryCanvas); }
BENCHMARK(BM_Hud_Idle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Hud_OneRectChangesEachFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Hud_EveryCanvasLaidOutEachFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
