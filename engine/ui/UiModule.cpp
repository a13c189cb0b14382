/*
 * Connects the UI to the engine: it registers the component types, has the EventSystem process
 * pointers ahead of the input actions, and adds a canvas layout step to the late part of the
 * frame.
 */
#include "engine/ui/UiModule.h"

#include "engine/core/FrameLoop.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/OnScreenControl.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

// The calls are made for their side effect, the result being dropped; a new UI component type
// needs its own line here.
void RegisterUiComponents() {
    TypeOf<RectTransform>();
    TypeOf<Canvas>();
    TypeOf<CanvasGroup>();
    TypeOf<Graphic>();
    TypeOf<Image>();
    TypeOf<Text>();
    TypeOf<Button>();
    TypeOf<OnScreenButton>();
    TypeOf<OnScreenStick>();
    TypeOf<ModalLayer>();
}

UiModule::UiModule() : _events(std::make_unique<EventSystem>()) {}

// The hook holds a bare pointer to the EventSystem. Members are destroyed after this body, so the
// hook is gone before _events is.
UiModule::~UiModule() { input::InputSystem::RemoveBeforeActions(this); }

void UiModule::Install(Engine&) {
    RegisterUiComponents();
    EventSystem* es = _events.get();
    input::InputSystem::AddBeforeActions(this, [es] { es->Process(); });
    // What the frame's scripts changed is laid out before it is drawn.
    FrameLoop::InsertStep(phase::PostLateUpdate, {"UiLayout", [] { Canvas::LayoutAll(); }}, "ParticleSystemEndUpdateAll");
}

}  // namespace eng::ui
