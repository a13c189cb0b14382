#pragma once
// Routes pointers to the UI each frame, from the input step: the mouse's left button (while the
// cursor is free) and every finger on the touchscreen are pointers alike, so on-screen controls
// work with the mouse acting as a finger. Per pointer: hit test, then down, potential drag,
// begin drag (past the drag threshold), drag (on movement), up, click and end drag.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/Devices.h"
#include "engine/ui/PointerEvents.h"

namespace eng::ui {

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The running one (made by the UI module); null when the UI is not installed.
    static EventSystem* current();

    // Settings
    float pixelDragThreshold = 10;  // screen pixels a press moves before it becomes a drag

    // Lays out the canvases and routes this frame's pointers.
    void Process();
    // Every raycast-target graphic under the point, topmost first; `out` is cleared.
    void RaycastAll(const Vector2& screen, std::vector<RaycastResult>& out);
    void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) { RaycastAll(e.position, out); }
    // True when the pointer (mouse: -1, or a touch id) is over a UI element now.
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    // The pointer's record while it is tracked (mouse or a touch id); null otherwise.
    const PointerEventData* Pointer(int pointerId) const;

private:
    struct Tracked {
        PointerEventData data;
        bool active = false;
        uint64_t hitVersion = 0;  // the UI its last hit test saw; 0: none yet
    };
    void ProcessPointer(Tracked& p, const Vector2& position, bool pressed, bool released);
    void Press(PointerEventData& e);
    void Drag(PointerEventData& e);
    void Release(PointerEventData& e);

    Tracked _mouse;
    std::array<Tracked, input::kMaxTouches> _touches;  // by touchscreen slot
    std::vector<RaycastResult> _hits;
    std::vector<class Canvas*> _canvases;
    std::vector<class Graphic*> _graphics;
};

}  // namespace eng::ui
