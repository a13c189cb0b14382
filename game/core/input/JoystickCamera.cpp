/*
 * Turns finger movement on the pad into a camera output for each frame. Pointer events only move
 * the knob; OnFrame then compares the knob with _pointer, the position already accounted for, and
 * Axis turns the difference into output. Because of this split, several drag events within one
 * frame add up to a single step.
 */
#include "game/core/input/JoystickCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

void JoystickCamera::Describe(eng::Schema<JoystickCamera>& s) {
    s.Field("_handle", &JoystickCamera::_handle, "the pad's knob, moved to the finger")
        .Op("Lock", &JoystickCamera::Lock)
        .Op("Unlock", &JoystickCamera::Unlock);
}

void JoystickCamera::OnEnable() { Controls::OnEnable(); }

void JoystickCamera::OnStart() {
    // Starting from the knob's own position keeps the first frame from seeing a jump from 0,0.
    if (eng::Transform* h = _handle.Get()) _pointer = {h->Position().x, h->Position().y};
    ShowKnob(false);
}

void JoystickCamera::ShowKnob(bool on) {
    eng::Transform* h = _handle.Get();
    if (!h) return;
    std::vector<eng::ui::Graphic*> graphics;
    h->gameObject().GetComponentsInChildren<eng::ui::Graphic>(graphics, true);
    for (eng::ui::Graphic* g : graphics) g->SetEnabled(on);
}

void JoystickCamera::OnPointerDown(eng::ui::PointerEventData& e) {
    eng::Transform* h = _handle.Get();
    if (!h) return;
    h->SetPosition({e.position.x, e.position.y, 0});
    // The press itself gives no output: the next movement is measured from here.
    _pointer = {h->Position().x, h->Position().y};
    ShowKnob(true);
}

void JoystickCamera::OnDrag(eng::ui::PointerEventData& e) {
    if (eng::Transform* h = _handle.Get()) h->SetPosition({e.position.x, e.position.y, 0});
}

void JoystickCamera::OnPointerUp(eng::ui::PointerEventData&) { ShowKnob(false); }

float JoystickCamera::Axis(float& pointer, float knob, float output, float dt) const {
    // Positions are compared as whole pixels, so a move from 10.1 to 10.4 counts as rest. The
    // pointer stays at 10.1 then, and slow movement adds up until it rounds to another pixel.
    if (eng::RoundHalfEven(pointer) != eng::RoundHalfEven(knob)) {
        // A 4 pixel move at dt 0.02 gives 4 * 75 * 0.02 = 6.
        float out = (knob - pointer) * 75.0f * dt;
        pointer = knob;
        return out;
    }
    // At dt 0.02 the factor is 0.5, so the output halves each frame; from dt 0.04 up the clamp
    // brings it to zero at once.
    return eng::Lerp(output, 0.0f, eng::Clamp(25.0f * dt, 0.0f, 1.0f));
}

void JoystickCamera::OnFrame() {
    if (_isLocked) {
        _posX = _posY = 0;
        return;
    }
    eng::Transform* h = _handle.Get();
    if (!h) return;
    float dt = eng::Time::DeltaTime();
    eng::Vector3 knob = h->Position();
    _posX = Axis(_pointer.x, knob.x, _posX, dt);
    _posY = Axis(_pointer.y, knob.y, _posY, dt);
}

// A hidden pad gives no output, and starts from rest when shown again.
void JoystickCamera::OnDisable() {
    _posX = _posY = 0;
    ShowKnob(false);
}
