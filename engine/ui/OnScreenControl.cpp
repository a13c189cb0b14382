/*
 * Turns pointer presses and drags into values written to a control on a virtual device. The path
 * text belongs to the derived class; the base parses it on demand, caches the result and sends
 * values through it. A button sends a number and a stick sends a vector, and the base remembers
 * which, so that it can send a matching zero when the component is disabled or its path is
 * changed.
 */
#include "engine/ui/OnScreenControl.h"

#include "engine/core/Log.h"
#include "engine/input/VirtualDevices.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

void OnScreenControl::SetControlPath(const std::string& path) {
    // Must come first: `_path` still names the old control, which would otherwise keep its last
    // value.
    SentDefaultValueToControl();
    SetControlPathInternal(path);
    _resolved = false;
    _reported = false;
}

bool OnScreenControl::Resolve() {
    const std::string& text = controlPathInternal();
    // Comparing the text also catches a path field changed directly, without SetControlPath.
    if (_resolved && text == _resolvedText) return true;
    _resolved = false;
    std::string error;
    if (text.empty() || !input::ParseControlPath(text, _path, error)) {
        // Sends may repeat on every drag event, so each bad text is logged once until the path
        // changes.
        if (!_reported || _reportedText != text)
            Log::Error("{} on {}: control path '{}' is not usable: {}", Type().name, gameObject().Name(), text,
                       text.empty() ? "no path set" : error);
        _reported = true;
        _reportedText = text;
        return false;
    }
    _resolvedText = text;
    _resolved = true;
    return true;
}

void OnScreenControl::SendValueToControl(float value) {
    if (!Resolve()) return;
    _sentVector = false;
    input::WriteControl(_path, value);
}

void OnScreenControl::SendValueToControl(const Vector2& value) {
    if (!Resolve()) return;
    _sentVector = true;
    input::WriteControl(_path, value);
}

void OnScreenControl::SentDefaultValueToControl() {
    // Without a resolved path there is no control to reset.
    if (!_resolved) return;
    if (_sentVector) input::WriteControl(_path, Vector2{0, 0});
    else input::WriteControl(_path, 0.0f);
}

// Checked early so a typo in a scene file shows at load; a control made in code sets its path later.
void OnScreenControl::OnEnable() {
    if (!controlPathInternal().empty()) Resolve();
}

// A control switched off mid-press must not leave its value held.
void OnScreenControl::OnDisable() { SentDefaultValueToControl(); }

void OnScreenButton::Describe(Schema<OnScreenButton>& s) {
    s.Field("m_ControlPath", &OnScreenButton::m_ControlPath, "control held at 1 while pressed");
}
void OnScreenButton::OnPointerDown(PointerEventData&) { SendValueToControl(1.0f); }
void OnScreenButton::OnPointerUp(PointerEventData&) { SendValueToControl(0.0f); }

void OnScreenStick::Describe(Schema<OnScreenStick>& s) {
    s.Field("m_ControlPath", &OnScreenStick::m_ControlPath, "2D control that receives the stick")
        .Field("m_MovementRange", &OnScreenStick::m_MovementRange, "largest knob offset, canvas units");
}

void OnScreenStick::OnStart() {
    if (auto* rt = GetComponent<RectTransform>()) {
        Vector2 p = rt->anchoredPosition();
        // The rest position, from which drags are offset and to which release returns the knob.
        m_StartPos = {p.x, p.y, 0};
    }
}

namespace {
// Measures in the parent's space because the knob moves during a drag, and its own space would
// move along with it. False when no parent has a RectTransform.
bool ParentLocal(const Component& c, const Vector2& screen, Vector2& local) {
    Transform* p = c.transform().Parent();
    RectTransform* parent = p ? p->gameObject().GetComponentInParent<RectTransform>() : nullptr;
    return parent && parent->ScreenToLocal(screen, local);
}
}  // namespace

void OnScreenStick::OnPointerDown(PointerEventData& e) { ParentLocal(*this, e.position, m_PointerDownPos); }

void OnScreenStick::OnDrag(PointerEventData& e) {
    Vector2 q;
    if (!ParentLocal(*this, e.position, q)) return;
    // With a range of 50, a drag of 80 to the right is clamped to 50 and sends (1, 0); a drag of
    // 25 sends (0.5, 0).
    Vector2 d = ClampMagnitude(q - m_PointerDownPos, m_MovementRange);
    if (auto* rt = GetComponent<RectTransform>()) rt->SetAnchoredPosition(Vector2{m_StartPos.x, m_StartPos.y} + d);
    // A range of zero sends a centred stick rather than dividing by zero.
    SendValueToControl(m_MovementRange > 0 ? d / m_MovementRange : Vector2{0, 0});
}

void OnScreenStick::OnPointerUp(PointerEventData&) {
    if (auto* rt = GetComponent<RectTransform>()) rt->SetAnchoredPosition({m_StartPos.x, m_StartPos.y});
    SendValueToControl(Vector2{0, 0});
}

}  // namespace eng::ui
