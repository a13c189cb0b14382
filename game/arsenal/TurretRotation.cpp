/*
 * While the turret is manned, each frame takes the camera's yaw for the base and the player's
 * body, and the aim point for the gun mount. DisableControls and ReturnControls act on the player
 * cached by FindPlayer, so a call to one should be paired with the other.
 */
#include "game/arsenal/TurretRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/arsenal/Turret.h"
#include "game/player/CharacterPuppet.h"
#include "game/player/UserControlThirdPerson.h"

void TurretRotation::Describe(eng::Schema<TurretRotation>& s) {
    s.Field("_base", &TurretRotation::_base, "the turning base")
        .Field("_gunBase", &TurretRotation::_gunBase, "the gun mount")
        .Field("_aim", &TurretRotation::_aim, "the point the gun mount looks at");
}

void TurretRotation::OnCreate() { _turret = GetComponent<Turret>(); }

void TurretRotation::OnStart() {
    FindPlayer();
    _targetCamera = eng::Camera::main();
}

void TurretRotation::FindPlayer() {
    CharacterPuppet* c = nullptr;
    // The known player's own puppet comes first, and a search of the whole world is the fallback.
    // If both fail, the two references become null and the steps that use them are skipped.
    if (UserControlThirdPerson* p = UserControlThirdPerson::Player.Get()) c = p->GetComponentInChildren<CharacterPuppet>(true);
    if (!c) c = eng::World::Get().FindObjectOfType<CharacterPuppet>(true);
    _character = c;
    _characterRigidbody = c ? c->GetComponent<eng::Rigidbody>() : nullptr;
}

void TurretRotation::OnFrame() {
    Turret* turret = _turret.Get();
    if (!turret || !turret->isActivated()) return;
    // Looked up again for as long as no camera is held, since there may have been none at start.
    if (!_targetCamera) _targetCamera = eng::Camera::main();
    eng::Camera* cam = _targetCamera.Get();
    if (!cam) return;
    const float yaw = eng::EulerAngles(cam->transform().Rotation()).y;
    if (eng::Transform* base = _base.Get()) {
        // The base keeps a fixed -90 pitch and a half turn from the camera: a camera yaw of 30
        // gives a target yaw of 210.
        const eng::Quaternion to = eng::Euler(-90.0f, yaw + 180.0f, 0.0f);
        // Each slerp starts from the current rotation, so the turn slows as it nears the target; a
        // 0.02 s frame covers a tenth of what is left.
        base->SetLocalRotation(eng::Slerp(base->LocalRotation(), to, kBaseTurnRate * eng::Time::DeltaTime()));
    }
    if (eng::Transform* mount = _gunBase.Get(); mount && _aim) mount->LookAt(_aim->Position());
    // Yaw only and without easing, so the camera's pitch does not tilt the body.
    if (CharacterPuppet* c = _character.Get()) c->transform().SetLocalRotation(eng::Euler(0.0f, yaw, 0.0f));
}

void TurretRotation::DisableControls() {
    // The player may not have existed when OnStart searched, so try again before taking over.
    if (!_character) FindPlayer();
    if (CharacterPuppet* c = _character.Get()) c->SetEnabled(false);
    if (eng::Rigidbody* rb = _characterRigidbody.Get()) rb->SetKinematic(true);
}

void TurretRotation::ReturnControls() {
    if (CharacterPuppet* c = _character.Get()) c->SetEnabled(true);
    if (eng::Rigidbody* rb = _characterRigidbody.Get()) rb->SetKinematic(false);
}
