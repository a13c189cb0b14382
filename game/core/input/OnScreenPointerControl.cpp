/*
 * Runs a drag in three steps, BeginInteraction, MoveStep and EndInteraction, from one of two
 * sources: UI pointer events or, in isolated mode, input actions the component owns. The UI
 * handlers return at once in isolated mode, so one touch is not handled twice. Derived classes
 * supply the move and end steps, while this class converts screen points to canvas points and
 * keeps the press and start positions. Isolated mode must be chosen before OnStart, since the
 * actions are set up only there.
 */
#include "game/core/input/OnScreenPointerControl.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

using eng::input::InputAction;
using eng::input::InputActionType;

void OnScreenPointerControl::Describe(eng::Schema<OnScreenPointerControl>& s) {
    s.Field("m_MovementRange", &OnScreenPointerControl::m_MovementRange, "largest offset, canvas units")
        .Field("m_DynamicOriginRange", &OnScreenPointerControl::m_DynamicOriginRange,
               "radius of the touch area in dynamic-origin mode")
        .Field("m_ControlPath", &OnScreenPointerControl::m_ControlPath, "the control that receives the value")
        .Field("m_Behaviour", &OnScreenPointerControl::m_Behaviour,
               "RelativePositionWithStaticOrigin, ExactPositionWithStaticOrigin or ExactPositionWithDynamicOrigin")
        .Field("m_UseIsolatedInputActions", &OnScreenPointerControl::m_UseIsolatedInputActions,
               "read the pointer through own actions instead of UI events");
}

OnScreenPointerControl::~OnScreenPointerControl() = default;

eng::ui::RectTransform* OnScreenPointerControl::CanvasRect() const {
    // Starting at the parent skips the control's own rectangle, which moves with the drag and
    // would make local points shift under the finger.
    eng::Transform* p = transform().Parent();
    auto* rect = p ? p->gameObject().GetComponentInParent<eng::ui::RectTransform>(true) : nullptr;
    if (!rect) eng::Log::Error(ErrorLine());
    return rect;
}

bool OnScreenPointerControl::ToCanvasLocal(const eng::Vector2& screen, eng::Vector2& local) const {
    eng::ui::RectTransform* rect = CanvasRect();
    if (!rect) return false;
    // Callers pass a vector they have not set, so it gets a defined value before the conversion.
    local = {0, 0};
    rect->ScreenToLocal(screen, local);
    return true;
}

void OnScreenPointerControl::PlaceAt(const eng::Vector2& anchored) {
    if (auto* rt = GetComponent<eng::ui::RectTransform>()) rt->SetAnchoredPosition(anchored);
}

void OnScreenPointerControl::BeginInteraction(const eng::Vector2& screen) {
    eng::Vector2 local;
    if (!ToCanvasLocal(screen, local)) return;
    // The relative mode only records the press, so the control stays put until the finger moves.
    // The static exact mode runs a move step at once to bring the control toward the finger, and
    // the dynamic mode places it under the finger and measures from there.
    switch (m_Behaviour) {
        case Behaviour::RelativePositionWithStaticOrigin: m_PointerDownPos = local; break;
        case Behaviour::ExactPositionWithStaticOrigin:
            m_PointerDownPos = local;
            MoveStep(screen);
            break;
        case Behaviour::ExactPositionWithDynamicOrigin:
            PlaceAt(local);
            m_PointerDownPos = local;
            break;
    }
}

void OnScreenPointerControl::OnPointerDown(eng::ui::PointerEventData& e) {
    if (m_UseIsolatedInputActions) return;
    if (TurnsDragThresholdOff()) e.useDragThreshold = false;
    BeginInteraction(e.position);
}

void OnScreenPointerControl::OnDrag(eng::ui::PointerEventData& e) {
    if (m_UseIsolatedInputActions) return;
    MoveStep(e.position);
}

void OnScreenPointerControl::OnPointerUp(eng::ui::PointerEventData&) {
    if (m_UseIsolatedInputActions) return;
    EndInteraction();
}

void OnScreenPointerControl::OnStart() {
    if (m_UseIsolatedInputActions) SetupIsolated();
    if (auto* rt = GetComponent<eng::ui::RectTransform>()) {
        eng::Vector2 p = rt->anchoredPosition();
        // The resting position must be taken before any drag moves the control, because offsets
        // and the return on release are based on it.
        m_StartPos = {p.x, p.y, 0};
    }
    // The mode at start decides whether a touch area is made; a later SetBehaviour does not add or
    // remove one.
    if (m_Behaviour != Behaviour::ExactPositionWithDynamicOrigin) return;
    m_PointerDownPos = Start2();
    eng::GameObject* area = eng::World::Get().CreateObject("DynamicOriginClickable", gameObject().GetScene());
    area->transform().SetParent(&transform(), false);
    auto* rt = area->AddComponent<eng::ui::RectTransform>();
    auto* image = area->AddComponent<eng::ui::Image>();
    // Fully transparent, since the image is there to receive touches and not to be seen.
    image->color = {1, 1, 1, 0};
    image->alphaHitTestMinimumThreshold = 0.5f;
    // The range is a radius and the size a full width, so the default of 100 gives a 200 by 200
    // area.
    rt->SetSizeDelta({m_DynamicOriginRange * 2, m_DynamicOriginRange * 2});
    rt->SetAnchoredPosition({0, 0});
    area->transform().SetLocalScale({1, 1, 0});
    _dynamicOrigin = area;
}

void OnScreenPointerControl::SetDynamicOriginRange(float v) {
    if (v == m_DynamicOriginRange) return;
    m_DynamicOriginRange = v;
    // Without an area, as before OnStart, only the stored range changes, and OnStart uses it if it
    // builds one.
    if (eng::GameObject* area = _dynamicOrigin.Get())
        if (auto* rt = area->GetComponent<eng::ui::RectTransform>()) rt->SetSizeDelta({v * 2, v * 2});
}

void OnScreenPointerControl::SetupIsolated() {
    m_RaycastResults.clear();
    m_PointerEventData = std::make_unique<eng::ui::PointerEventData>();
    // An action that already has bindings is kept as it is. One without bindings gets the
    // defaults, and a missing one is created first.
    if (!m_PointerDownAction || m_PointerDownAction->bindings().empty()) {
        if (!m_PointerDownAction)
            m_PointerDownAction = std::make_unique<InputAction>("OnScreenPointerDown", InputActionType::Button);
        for (const char* p : {"<Mouse>/leftButton", "<Pen>/tip", "<Touchscreen>/touch*/press", "<XRController>/trigger"})
            m_PointerDownAction->AddBinding(p);
    }
    if (!m_PointerMoveAction || m_PointerMoveAction->bindings().empty()) {
        if (!m_PointerMoveAction)
            m_PointerMoveAction = std::make_unique<InputAction>("OnScreenPointerMove", InputActionType::PassThrough, "Vector2");
        for (const char* p : {"<Mouse>/position", "<Pen>/position", "<Touchscreen>/touch*/position"})
            m_PointerMoveAction->AddBinding(p);
    }
    // Only press and release are subscribed here. The move handler is added by a press that hits
    // this control, so pointer movement at other times does not reach MoveStep.
    m_PointerDownAction->started.Add(this, &OnScreenPointerControl::OnPointerDownIsolated);
    m_PointerDownAction->canceled.Add(this, &OnScreenPointerControl::OnPointerUpIsolated);
    m_PointerDownAction->Enable();
    m_PointerMoveAction->Enable();
}

void OnScreenPointerControl::OnPointerDownIsolated(const eng::input::CallbackContext& c) {
    eng::Vector2 pos = eng::input::PointerPositionOf(c.control);
    auto* es = eng::ui::EventSystem::current();
    if (!es) return;
    if (m_PointerEventData) m_PointerEventData->position = pos;
    es->RaycastAll(pos, m_RaycastResults);
    bool hitsThis = false;
    // The action fires for a press anywhere on the screen, so a raycast decides whether it belongs
    // to this control. All hits are checked, not just the first, so a graphic lying on top does
    // not block the press.
    for (const auto& r : m_RaycastResults) hitsThis |= r.gameObject.Get() == &gameObject();
    if (!hitsThis) return;
    BeginInteraction(pos);
    // A further press before the release must not add the handler again, or each movement would
    // run MoveStep twice.
    if (!_moveSubscribed) {
        m_PointerMoveAction->performed.Add(this, &OnScreenPointerControl::OnPointerMoveIsolated);
        _moveSubscribed = true;
    }
}

void OnScreenPointerControl::OnPointerMoveIsolated(const eng::input::CallbackContext& c) {
    MoveStep(c.ReadValue<eng::Vector2>());
}

void OnScreenPointerControl::OnPointerUpIsolated(const eng::input::CallbackContext&) {
    EndInteraction();
    // If the press missed the control, no move handler was added and there is none to remove.
    if (_moveSubscribed) {
        m_PointerMoveAction->performed.Remove(this, &OnScreenPointerControl::OnPointerMoveIsolated);
        _moveSubscribed = false;
    }
}
