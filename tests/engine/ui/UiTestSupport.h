/*
 * Gives each UI test its own world and canvas, plus helpers that place images and play mouse
 * clicks. At 1280x720 the canvas scale is 1, so positions given to AddImage can be used as click
 * points unchanged. Input state and screen size live outside the world, so the destructor puts
 * them back for the next test.
 */
#pragma once
// A canvas on a fixed screen, with the input and UI modules running, for UI tests.
#include <string>

#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "tests/support/TestWorld.h"

namespace ui_test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        eng::input::SetScreenSize({1280, 720});
        tw.engine().AddModule<eng::input::InputModule>();
        tw.engine().AddModule<eng::ui::UiModule>();
        canvasObject = tw.Create("Canvas");
        canvas = canvasObject->AddComponent<eng::ui::Canvas>();
    }
    ~UiFixture() override {
        eng::input::InputSystem::Reset();
        eng::input::SetScreenSize({1280, 720});
    }

    // An image with its lower-left corner at `pos` (canvas units from the canvas's lower left).
    eng::ui::Image* AddImage(const std::string& name, eng::Vector2 pos, eng::Vector2 size, eng::GameObject* parent = nullptr) {
        eng::GameObject* o = tw.Create(name, parent ? parent : canvasObject);
        auto* rt = o->AddComponent<eng::ui::RectTransform>();
        // Under an explicit parent the anchors keep their defaults, so `pos` is then measured from
        // there and not from the lower left.
        if (!parent) {
            rt->SetAnchorMin({0, 0});
            rt->SetAnchorMax({0, 0});
        }
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return o->AddComponent<eng::ui::Image>();
    }

    void Click(eng::Vector2 at) {
        eng::input::MoveMouse(at);
        eng::input::PressMouse(eng::input::MouseButton::Left, true);
        // Press and release each get a frame of their own; set within one frame, the press would
        // be overwritten before the UI saw it.
        tw.Step();
        eng::input::PressMouse(eng::input::MouseButton::Left, false);
        tw.Step();
    }

    testing_support::TestWorld tw;
    eng::GameObject* canvasObject = nullptr;
    eng::ui::Canvas* canvas = nullptr;
};

}  // namespace ui_test
