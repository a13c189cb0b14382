/*
 * Gives the on-screen controls one shared GameControls, created by the first of them and reached
 * through a static pointer. Buttons subscribe to their action's performed event and forward it to
 * OnPressed, while held state and stick position are read on demand. Without the shared object,
 * reads report not held or zero.
 */
#include "game/core/input/Controls.h"

::GameControls* Controls::_gameControls = nullptr;
std::unique_ptr<::GameControls> Controls::_owned;

void Controls::ResetForTests() {
    // The raw pointer is cleared before its owner frees the object, so it does not dangle.
    _gameControls = nullptr;
    _owned.reset();
}

void Controls::OnCreate() {
    // Later controls reuse the first one's object.
    if (_gameControls) return;
    _owned = std::make_unique<::GameControls>();
    _gameControls = _owned.get();
}

void Controls::OnEnable() {
    if (_gameControls) _gameControls->Enable();
}

void ButtonControls::Describe(eng::Schema<ButtonControls>& s) {
    s.Field("OnPressed", &ButtonControls::OnPressed, "calls made on each press of the button's action");
}

// The base button has no action to query; HitButton and JumpButton override this.
bool ButtonControls::IsHolded() { return false; }

void ButtonControls::Action(const eng::input::CallbackContext&) { OnPressed.Invoke(); }

namespace {
eng::input::InputAction* HitAction() {
    ::GameControls* c = Controls::GameControls();
    return c ? c->Player().Hit() : nullptr;
}
eng::input::InputAction* JumpAction() {
    ::GameControls* c = Controls::GameControls();
    return c ? c->Player().Jump() : nullptr;
}
}  // namespace

bool HitButton::IsHolded() {
    auto* a = HitAction();
    return a && a->IsPressed();
}

void HitButton::OnEnable() {
    // The override hides the base version, so it is called explicitly to enable the shared input.
    Controls::OnEnable();
    // The cast passes the base pointer that declares Action; OnDisable removes with the same pair.
    if (auto* a = HitAction()) a->performed.Add(static_cast<ButtonControls*>(this), &ButtonControls::Action);
}

void HitButton::OnDisable() {
    if (auto* a = HitAction()) a->performed.Remove(static_cast<ButtonControls*>(this), &ButtonControls::Action);
}

bool JumpButton::IsHolded() {
    auto* a = JumpAction();
    return a && a->IsPressed();
}

void JumpButton::OnEnable() {
    Controls::OnEnable();
    if (auto* a = JumpAction()) a->performed.Add(static_cast<ButtonControls*>(this), &ButtonControls::Action);
}

void JumpButton::OnDisable() {
    if (auto* a = JumpAction()) a->performed.Remove(static_cast<ButtonControls*>(this), &ButtonControls::Action);
}

// A neutral default for sticks without their own source.
eng::Vector2 Joystick::GetPosition() { return {0, 0}; }

eng::Vector2 JoystickMovement::GetPosition() {
    ::GameControls* c = GameControls();
    return c ? c->Player().Move()->ReadValue<eng::Vector2>() : eng::Vector2{0, 0};
}
