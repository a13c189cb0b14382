/*
 * Supplies the move and end steps of a two-axis trackpad and a vertical stick. The trackpad shifts
 * its reference point to the finger on each step and so sends increments, except in the static
 * exact mode, where it sends the offset from the start position. The stick leaves its reference
 * fixed during a drag. Releasing either one returns it to the start position and sends zero.
 */
#include "game/core/input/OnScreenTrackpad.h"

#include <cmath>

void OnScreenTrackpad::Describe(eng::Schema<OnScreenTrackpad>& s) {
    s.Field("_curve", &OnScreenTrackpad::_curve, "shapes the length of each drag step")
        .Field("m_OnePerMovementRange", &OnScreenTrackpad::m_OnePerMovementRange, "the curve's input scale");
}

void OnScreenTrackpad::MoveStep(const eng::Vector2& screen) {
    eng::Vector2 q;
    if (!ToCanvasLocal(screen, q)) return;
    eng::Vector2 d = q - m_PointerDownPos;
    float length = glm::length(d);
    // A finger that has not moved has no direction; the guard avoids dividing by zero.
    eng::Vector2 u = length > 0.00001f ? d / length : eng::Vector2{0, 0};
    // With the default settings a 25 unit step gives 25 * 0.02 = 0.5 on the curve, which returns
    // 0.5, and times 50 that is 25 again.
    eng::Vector2 v = u * _curve.Evaluate(length * m_OnePerMovementRange) * m_MovementRange;
    m_PointerDownPos = q;
    switch (m_Behaviour) {
        case Behaviour::RelativePositionWithStaticOrigin:
            v = eng::ClampMagnitude(v, m_MovementRange);
            PlaceAt(Start2() + v);
            break;
        case Behaviour::ExactPositionWithDynamicOrigin:
            v = eng::ClampMagnitude(v, m_MovementRange);
            PlaceAt(m_PointerDownPos + v);
            break;
        case Behaviour::ExactPositionWithStaticOrigin:
            // This mode drops the curve result and uses the clamped offset itself.
            v = eng::ClampMagnitude(q - Start2(), m_MovementRange);
            PlaceAt(Start2() + v);
            break;
    }
    SendValueToControl(v);
}

void OnScreenTrackpad::EndInteraction() {
    m_PointerDownPos = Start2();
    PlaceAt(Start2());
    SendValueToControl(eng::Vector2{0, 0});
}

void OnScreen1dStick::MoveStep(const eng::Vector2& screen) {
    eng::Vector2 q;
    if (!ToCanvasLocal(screen, q)) return;
    float from = m_Behaviour == Behaviour::ExactPositionWithStaticOrigin ? m_StartPos.y : m_PointerDownPos.y;
    // With a range of 50, a press at y 10 dragged to y 90 in the relative mode gives 80, clamped
    // to 50.
    float d = eng::Clamp(q.y - from, -m_MovementRange, m_MovementRange);
    if (m_Behaviour == Behaviour::ExactPositionWithDynamicOrigin) PlaceAt({m_PointerDownPos.x, m_PointerDownPos.y + d});
    else PlaceAt({m_StartPos.x, m_StartPos.y + d});
    SendValueToControl(d);
}

void OnScreen1dStick::EndInteraction() {
    m_PointerDownPos = Start2();
    PlaceAt(Start2());
    SendValueToControl(0.0f);
}
