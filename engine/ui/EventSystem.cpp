/*
 * Turns the state of the mouse and touches into calls on UI handlers. Process lays out the
 * canvases, then passes each pointer to ProcessPointer, which refreshes its topmost hit and goes
 * on to Press, Drag or Release. What must last between frames sits in the pointer's own event
 * data: Press records which objects took the press and the drag, Drag may end the press early, and
 * Release clears both. The hit, canvas and graphic lists are shared scratch space, overwritten by
 * each raycast.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

namespace {
EventSystem* g_current = nullptr;
}

void PointerEventData::Reset() {
    // The id survives the reset, so the record still belongs to the same pointer.
    int id = pointerId;
    *this = PointerEventData{};
    pointerId = id;
}

EventSystem::EventSystem() {
    _hits.reserve(16);
    _canvases.reserve(8);
    _graphics.reserve(128);
    g_current = this;
}

EventSystem::~EventSystem() {
    // If a newer system has taken over as current, destroying an older one leaves it in place.
    if (g_current == this) g_current = nullptr;
}

EventSystem* EventSystem::current() { return g_current; }

void EventSystem::RaycastAll(const Vector2& screen, std::vector<RaycastResult>& out) {
    out.clear();
    Canvas::RootCanvases(_canvases);
    // Front to back: the last canvas and, in it, the last drawn graphic are on top.
    for (size_t ci = _canvases.size(); ci-- > 0;) {
        Canvas* c = _canvases[ci];
        c->CollectGraphics(_graphics);
        for (size_t gi = _graphics.size(); gi-- > 0;) {
            Graphic* g = _graphics[gi];
            // The flag and the element's own test come first; the walk up through the canvas
            // groups is left for graphics that pass both.
            if (!g->raycastTarget || !g->Raycast(screen)) continue;
            if (!CanvasGroup::BlocksRaycastsOf(g->gameObject())) continue;
            RaycastResult r;
            r.gameObject = &g->gameObject();
            r.graphic = g;
            r.sortingOrder = c->sortingOrder;
            r.depth = static_cast<int>(gi);
            r.screenPosition = screen;
            out.push_back(r);
        }
    }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = Pointer(pointerId);
    return p && p->pointerCurrentRaycast.isValid();
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    if (pointerId == kMousePointerId) return _mouse.active ? &_mouse.data : nullptr;
    for (const Tracked& t : _touches)
        if (t.active && t.data.pointerId == pointerId) return &t.data;
    return nullptr;
}

void EventSystem::Process() {
    // Must come before the pointers, whose hit tests read the rects that layout writes.
    Canvas::LayoutAll();
    const input::MouseState& m = input::Mouse();
    if (!input::CursorLocked()) {
        const input::ButtonState& left = m[input::MouseButton::Left];
        _mouse.data.pointerId = kMousePointerId;
        ProcessPointer(_mouse, m.position, left.pressedThisFrame, left.releasedThisFrame);
    } else if (_mouse.active && _mouse.data.pointerPress) {
        // Locking the cursor mid-press lets go of what it held.
        ProcessPointer(_mouse, _mouse.data.position, false, true);
    }
    const auto& touches = input::Touchscreen().touches;
    for (size_t i = 0; i < touches.size(); ++i) {
        const input::TouchState& t = touches[i];
        Tracked& tr = _touches[i];
        if (t.phase == input::TouchPhase::None) {
            // The slot emptied while its finger was still tracked. A release at the last known
            // position lets the held object get its pointer up and end drag.
            if (tr.active) {
                ProcessPointer(tr, tr.data.position, false, true);
                tr.active = false;
            }
            continue;
        }
        // A new press, an untracked slot or a different id means another finger. Its record starts
        // over, with hitVersion 0 to force a hit test and the position set so that the first delta
        // is zero.
        if (t.pressedThisFrame || !tr.active || tr.data.pointerId != t.id) {
            tr.hitVersion = 0;
            tr.data.Reset();
            tr.data.pointerId = t.id;
            tr.data.position = t.position;
        }
        ProcessPointer(tr, t.position, t.pressedThisFrame, t.releasedThisFrame);
        if (t.releasedThisFrame) tr.active = false;
    }
}

void EventSystem::ProcessPointer(Tracked& p, const Vector2& position, bool pressed, bool released) {
    PointerEventData& e = p.data;
    // A pointer that neither moved nor pressed nor let go over an unchanged UI hits what it hit.
    const bool still = p.active && position == e.position && p.hitVersion == Canvas::HitTestVersion();
    // Must be taken before e.position is overwritten. A pointer seen for the first time has no
    // earlier position, so it has no movement.
    e.delta = p.active ? position - e.position : Vector2{0, 0};
    e.position = position;
    p.active = true;
    e.used = false;
    // A press or release tests afresh even at rest, because plain fields such as a group's
    // blocksRaycasts can change without raising the version.
    if (!still || pressed || released) {
        RaycastAll(position, _hits);
        e.pointerCurrentRaycast = _hits.empty() ? RaycastResult{} : _hits.front();
        p.hitVersion = Canvas::HitTestVersion();
    }
    // Press and release can both be set in one frame; handled in this order they still make a full
    // click. The release returns early, so movement in that frame raises no OnDrag.
    if (pressed) {
        e.delta = {0, 0};
        Press(e);
    }
    if (released) {
        Release(e);
        return;
    }
    if (e.IsPointerMoving()) Drag(e);
}

void EventSystem::Press(PointerEventData& e) {
    e.eligibleForClick = true;
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    GameObject* hit = e.pointerCurrentRaycast.gameObject.Get();
    GameObject* pressed =
        events::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // When nothing takes the pointer down, the nearest click handler counts as pressed, so an
    // object that handles only clicks can still be clicked.
    if (!pressed) pressed = events::GetEventHandler<IPointerClickHandler>(hit);
    double now = Time::UnscaledTime();
    if (pressed && pressed == e.pointerPress.Get() && now - e.clickTime < 0.3) ++e.clickCount;
    else e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = pressed;
    e.rawPointerPress = hit;
    // Looked up separately from the pressed object: for a button inside a draggable panel, the
    // button holds the press and the panel gets the drag.
    e.pointerDrag = events::GetEventHandler<IDragHandler>(hit);
    // Sent before any movement, which lets the handler clear useDragThreshold and have the drag
    // start on the first move.
    if (GameObject* d = e.pointerDrag.Get())
        events::Execute<IInitializePotentialDragHandler>(
            d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::Drag(PointerEventData& e) {
    GameObject* drag = e.pointerDrag.Get();
    if (!drag) return;
    if (!e.dragging) {
        Vector2 moved = e.position - e.pressPosition;
        // Distance is measured from the press position, so slow movement adds up. With a threshold
        // of 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10 away.
        if (!e.useDragThreshold || glm::length(moved) >= pixelDragThreshold) {
            events::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            e.dragging = true;
        }
    }
    if (!e.dragging) return;
    // A drag taken by another object ends the press on the first one: no click after a drag.
    if (GameObject* press = e.pointerPress.Get(); press && press != drag) {
        events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    // Read again because the handlers called above may have cleared pointerDrag or destroyed its
    // object.
    if ((drag = e.pointerDrag.Get())) events::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release(PointerEventData& e) {
    GameObject* press = e.pointerPress.Get();
    if (press) events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Looks up from what is under the pointer now. Sliding between two children of one button
    // still clicks it; letting go over something else does not.
    GameObject* clickHandler = events::GetEventHandler<IPointerClickHandler>(e.pointerCurrentRaycast.gameObject.Get());
    // pointerPress is read again in case OnPointerUp cleared it or destroyed the object. An object
    // that took both press and drag keeps its press, so it can still be clicked after dragging.
    if (press && press == clickHandler && e.eligibleForClick && e.pointerPress.Get())
        events::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging)
        events::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // With pointerPress empty, a cursor that stays locked does not cause a second release in
    // Process.
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.dragging = false;
}

}  // namespace eng::ui
