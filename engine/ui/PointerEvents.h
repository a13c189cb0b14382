#pragma once
// Pointer events of the UI: what a finger or the mouse did over an element, and the handler
// interfaces components implement to hear them. Events go to the first object up the hierarchy
// from the hit element that has a handler of that kind, and to every such handler on it.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng::ui {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;  // valid for the frame of the hit test only
    int sortingOrder = 0;
    int depth = 0;  // draw index within its canvas; higher is on top
    Vector2 screenPosition{0, 0};
    bool isValid() const { return static_cast<bool>(gameObject); }
};

enum class PointerButton : uint8_t { Left, Right, Middle };

inline constexpr int kMousePointerId = -1;

class PointerEventData {
public:
    int pointerId = kMousePointerId;  // the mouse, or a touch's id
    PointerButton button = PointerButton::Left;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> rawPointerPress;  // the object under the press
    Ref<GameObject> pointerDrag;      // the object that takes drags
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    double clickTime = 0;
    int clickCount = 0;
    // Overlay canvases need no camera; kept for handlers that pass it on.
    const void* pressEventCamera = nullptr;
    const void* enterEventCamera = nullptr;
    bool used = false;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    void Reset();  // back to a released pointer, keeping the id
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

namespace events {

// Handlers of type H on the object: live, enabled components whose object is in the active tree.
template <class H>
bool HasHandler(const GameObject& o) {
    if (!o.ActiveInHierarchy()) return false;
    for (auto& c : o.Components())
        if (c->Alive() && c->Enabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// Calls `fn(handler)` on every handler of type H on the object; true when there was one.
template <class H, class F>
bool Execute(GameObject* o, F&& fn) {
    if (!o || !o->Alive() || !HasHandler<H>(*o)) return false;
    // Index walk: a handler may add components to the object while we go.
    const auto& comps = o->Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->Alive() || !c->Enabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) fn(*h);
        if (!o->Alive()) break;
    }
    return true;
}

// The first object from `o` up its parents with a handler of type H.
template <class H>
GameObject* GetEventHandler(GameObject* o) {
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->Parent())
        if (HasHandler<H>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Runs H on the first object up from `o` that has one; returns that object.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* o, F&& fn) {
    GameObject* target = GetEventHandler<H>(o);
    if (target) Execute<H>(target, fn);
    return target;
}

}  // namespace events

}  // namespace eng::ui
