/*
 * Turns the input actions into the state a character reads: a move vector in world space and a
 * jump flag. OnFrame rebuilds the move each frame from the stick and the camera's rotation. The
 * jump comes through callbacks hooked in OnCreate and unhooked in OnDestroy, and a release takes
 * effect only once the press has been processed, so a quick tap is not lost between two readings.
 */
#include "game/player/UserControlThirdPerson.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/core/input/GameControls.h"

void UserControlThirdPerson::Describe(eng::Schema<UserControlThirdPerson>& s) {
    s.Field("walkByDefault", &UserControlThirdPerson::walkByDefault, "halves the move input")
        .Field("canJump", &UserControlThirdPerson::canJump, "a Jump press asks for a jump")
        .Op("JumpProcessed", &UserControlThirdPerson::JumpProcessed);
}

bool UserControlThirdPerson::IsJumpHolding() {
    if (!_gameControls) return false;
    eng::input::InputAction* jump = _gameControls->Player().Jump();
    return jump && jump->IsPressed();
}

void UserControlThirdPerson::OnCreate() {
    UserControlThirdPerson* old = Player.Get();
    // The newest player wins: the older one's whole object is destroyed before Player points here.
    if (old && old != this) eng::Destroy(&old->gameObject());
    Player = this;
    _gameControls = &InputProvider::GameControls();
    if (eng::input::InputAction* jump = _gameControls->Player().Jump()) {
        jump->performed.Add(this, &UserControlThirdPerson::JumpPerformed);
        jump->canceled.Add(this, &UserControlThirdPerson::JumpCanceled);
    }
}

void UserControlThirdPerson::OnStart() {
    if (eng::Camera* c = eng::Camera::main()) cam = &c->transform();
    // Released before it was processed, a jump waits in a routine: its frame is made now.
    eng::Routines::Reserve(ReleaseWhenProcessed());
}

void UserControlThirdPerson::OnFrame() {
    eng::input::InputAction* moveAction = _gameControls ? _gameControls->Player().Move() : nullptr;
    state.input = moveAction ? moveAction->ReadValue<eng::Vector2>() : eng::Vector2{0, 0};
    const eng::Quaternion camRotation = cam ? cam->Rotation() : eng::QuatIdentity();
    eng::Vector3 move = camRotation * eng::Vector3(state.input.x, 0, state.input.y);
    const float length = eng::Magnitude(move);
    // Input shorter than 0.00001 counts as none, which keeps a zero vector away from the
    // normalizing below.
    if (length * length >= 1e-10f) {
        // Flattened onto the ground plane, keeping the analog length.
        eng::Vector3 flat = eng::ProjectOnPlane(move, transform().Up());
        // A camera pitched 60 degrees down would shorten a full forward push to 0.5 on level
        // ground; normalizing and scaling by the old length restores 1.
        move = eng::Normalized(flat) * length;
    } else {
        move = eng::Vec3Zero;
    }
    state.move = move * (walkByDefault ? 0.5f : 1.0f);
}

void UserControlThirdPerson::OnDestroy() {
    if (!_gameControls) return;
    if (eng::input::InputAction* jump = _gameControls->Player().Jump()) {
        jump->performed.Remove(this, &UserControlThirdPerson::JumpPerformed);
        jump->canceled.Remove(this, &UserControlThirdPerson::JumpCanceled);
    }
}

void UserControlThirdPerson::JumpPerformed(const eng::input::CallbackContext&) {
    // Each press starts unprocessed, even when canJump is off and no jump is asked for.
    _isJumpProcessed = false;
    state.jump = canJump;
}

void UserControlThirdPerson::JumpCanceled(const eng::input::CallbackContext&) {
    if (_isJumpProcessed) {
        state.jump = false;
        return;
    }
    // A routine already waiting serves further releases too, so quick taps do not pile up several
    // of them.
    if (!_release.Running()) _release = StartRoutine(ReleaseWhenProcessed());
}

eng::Routine UserControlThirdPerson::ReleaseWhenProcessed() {
    // The flag is looked at anew on each check, so a press that clears it again before the check
    // prolongs the wait.
    co_await eng::WaitUntil([this] { return _isJumpProcessed; });
    state.jump = false;
}
