/*
 * Turns presses of the Hit action or the left mouse button into weapon calls. Both sources meet in
 * HitPressed, which calls Press; Press starts the weapons and the HoldCheck routine, which polls
 * HitHeld until the release. The body's activation events switch the listening on and off, and
 * `_listening` keeps the subscription to the action single. HitStop breaks a hold from outside,
 * and DisableWeapon cancels a delayed press.
 */
#include "game/arsenal/AbstractWeaponController.h"

#include "engine/input/Devices.h"
#include "game/core/IActivatableDeactivatable.h"
#include "game/core/input/GameControls.h"

void AbstractWeaponController::Describe(eng::Schema<AbstractWeaponController>& s) {
    s.Field("ActivateDeactivateWith", &AbstractWeaponController::ActivateDeactivateWith,
            "the body whose activation switches this controller on and off")
        .Field("_rightIkAim", &AbstractWeaponController::_rightIkAim, "aim solver of the right weapon arm")
        .Field("_leftIkAim", &AbstractWeaponController::_leftIkAim, "aim solver of the left weapon arm")
        .Op("Activate", &AbstractWeaponController::Activate)
        .Op("Deactivate", &AbstractWeaponController::Deactivate)
        .Op("EnableWeapon", &AbstractWeaponController::EnableWeapon)
        .Op("DisableWeapon", &AbstractWeaponController::DisableWeapon)
        .Op("HitStop", &AbstractWeaponController::HitStop);
}

// Null when the reference is empty or the component lacks the interface. The controller then hooks
// no activation events and listens only once EnableWeapon is called directly.
IActivatableDeactivatable* AbstractWeaponController::Body() const {
    return dynamic_cast<IActivatableDeactivatable*>(ActivateDeactivateWith.Get());
}

void AbstractWeaponController::OnCreate() {
    GameControls = &InputProvider::GameControls();
    if (IActivatableDeactivatable* body = Body()) {
        body->GetOnActivate().Add(this, &AbstractWeaponController::Activate);
        body->GetOnDeactivate().Add(this, &AbstractWeaponController::Deactivate);
        // A body switched on before this was made has already raised its activation.
        if (ActivateDeactivateWith->IsActiveAndEnabled()) EnableWeapon();
    }
}

void AbstractWeaponController::OnDestroy() {
    DisableWeapon();
    if (IActivatableDeactivatable* body = Body()) {
        body->GetOnActivate().Remove(this, &AbstractWeaponController::Activate);
        body->GetOnDeactivate().Remove(this, &AbstractWeaponController::Deactivate);
    }
}

void AbstractWeaponController::Activate() {
    SetEnabled(true);
    EnableWeapon();
}

void AbstractWeaponController::Deactivate() {
    DisableWeapon();
    SetEnabled(false);
}

// Idempotent: the body's activation and the health's reset may both switch it on.
void AbstractWeaponController::EnableWeapon() {
    if (_listening || !GameControls) return;
    GameControls->Player().Hit()->performed.Add(this, &AbstractWeaponController::HitPressed);
    _listening = true;
}

// A delayed press still waiting would fire after the player died or left the body: drop it.
void AbstractWeaponController::DisableWeapon() {
    if (_delayCoroutine) StopRoutine(_delayCoroutine);
    _delayCoroutine = {};
    if (!_listening) return;
    _listening = false;
    // The map may already be gone (a fresh engine in tests drops it before the scene).
    if (GameControls && GameControls == InputProvider::Current())
        GameControls->Player().Hit()->performed.Remove(this, &AbstractWeaponController::HitPressed);
}

void AbstractWeaponController::OnFrame() {
    if (!_listening || !eng::input::CursorLocked()) return;
    if (eng::input::Mouse()[eng::input::MouseButton::Left].pressedThisFrame) {
        // Set before HitPressed, because the hold check started there asks HitHeld, which counts
        // the mouse button only with this flag on.
        _mouseHold = true;
        HitPressed(eng::input::CallbackContext{});
    }
}

// The action is asked first. The mouse button keeps up only a hold it began, and only while the
// cursor stays locked, so unlocking the cursor ends such a hold.
bool AbstractWeaponController::HitHeld() const {
    if (GameControls && GameControls == InputProvider::Current() && GameControls->Player().Hit()->IsPressed()) return true;
    return _mouseHold && eng::input::CursorLocked() && eng::input::Mouse()[eng::input::MouseButton::Left].down;
}

// A press in a frame without a new mouse click came from the action, so the mouse button must not
// keep that hold alive.
void AbstractWeaponController::HitPressed(const eng::input::CallbackContext&) {
    if (!eng::input::Mouse()[eng::input::MouseButton::Left].pressedThisFrame) _mouseHold = false;
    Press();
}

// Without a main weapon nothing happens, not even for the twin. OnShooted is raised between the
// two HitStart calls.
void AbstractWeaponController::Press() {
    AbstractWeapon* weapon = Weapon.Get();
    if (!weapon) return;
    weapon->HitStart();
    OnShooted.Raise();
    if (AbstractWeapon* twin = Weapon2.Get()) twin->HitStart();
    // A new press during a hold replaces the running check; two at once would call HitHold twice
    // per physics step.
    if (_holdCoroutine) StopRoutine(_holdCoroutine);
    _holdCoroutine = StartRoutine(HoldCheck());
}

// The weapon references are read again on each pass, so a weapon that is gone is skipped, and the
// release reaches whichever weapons are set at that moment.
eng::Routine AbstractWeaponController::HoldCheck() {
    for (;;) {
        if (!HitHeld()) {
            if (AbstractWeapon* w = Weapon.Get()) w->HitEnd();
            if (AbstractWeapon* w = Weapon2.Get()) w->HitEnd();
            _holdCoroutine = {};
            co_return;
        }
        if (AbstractWeapon* w = Weapon.Get()) w->HitHold();
        if (AbstractWeapon* w = Weapon2.Get()) w->HitHold();
        co_await eng::WaitPhysicsStep{};
    }
}

// DisableWeapon can cancel this wait only if whoever starts it keeps the handle in
// `_delayCoroutine`. The extra physics step makes the press land in step with the HitHold calls.
eng::Routine AbstractWeaponController::HitDelay(eng::WaitSeconds wait) {
    co_await wait;
    co_await eng::WaitPhysicsStep{};
    Press();
    _delayCoroutine = {};
}

// The hold check is stopped first, so no HitHold can follow the calls below.
void AbstractWeaponController::HitStop() {
    DropHold();
    if (AbstractWeapon* w = Weapon.Get()) w->HitIterrupt();
    if (AbstractWeapon* w = Weapon2.Get()) w->HitEnd();
}

void AbstractWeaponController::DropHold() {
    if (_holdCoroutine) StopRoutine(_holdCoroutine);
    _holdCoroutine = {};
}
