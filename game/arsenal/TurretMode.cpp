/*
 * Switches the player between walking and manning the turret. TurnOn and TurnOff are guarded by
 * the Turret flag, so repeated calls do nothing, and the turret's other parts read the same flag
 * to know when to act. TurnOff can come from the cancel action, the player's death, the G key or a
 * scene hook. Without Turret neither switch runs; another missing component only loses its own
 * step.
 */
#include "game/arsenal/TurretMode.h"

#include "engine/animation/AnimationMixer.h"
#include "engine/core/GameObject.h"
#include "engine/input/Devices.h"
#include "engine/core/Log.h"
#include "game/arsenal/Turret.h"
#include "game/arsenal/TurretAmmo.h"
#include "game/arsenal/TurretRotation.h"
#include "game/building/BuildingController.h"
#include "game/building/BuildingCreator.h"
#include "game/core/damage/Health.h"
#include "game/core/input/GameControls.h"
#include "game/player/CustomCharacterAnimation.h"
#include "game/player/PlayerTP.h"
#include "game/player/UserControlThirdPerson.h"

void TurretMode::Describe(eng::Schema<TurretMode>& s) {
    s.Field("_userController", &TurretMode::_userController, "the player's input component")
        .Field("_playerTP", &TurretMode::_playerTP, "the player's teleporter (its object holds the player's Health)")
        .Field("_charAnimation", &TurretMode::_charAnimation, "the player's body animation")
        .Field("_leftHandIkPoint", &TurretMode::_leftHandIkPoint, "left grip")
        .Field("_rightHandIkPoint", &TurretMode::_rightHandIkPoint, "right grip")
        .Field("_characterUI", &TurretMode::_characterUI, "HUD objects hidden while manned")
        .Field("_turretUI", &TurretMode::_turretUI, "HUD objects shown while manned")
        .Field("_camera", &TurretMode::_camera, "the turret camera")
        .Field("_sitPlace", &TurretMode::_sitPlace, "the seat")
        .Field("_returnPlace", &TurretMode::_returnPlace, "where the player is put back")
        .Field("_interactionClip", &TurretMode::_interactionClip, "the seated pose")
        .Op("TurnOn", &TurretMode::TurnOn)
        .Op("TurnOff", static_cast<void (TurretMode::*)()>(&TurretMode::TurnOff));
}

void TurretMode::OnCreate() {
    _turret = GetComponent<Turret>();
    _rotation = GetComponent<TurretRotation>();
    _ammo = GetComponent<TurretAmmo>();
    // OnEnable and OnDisable use this reference to follow the player's death.
    if (PlayerTP* tp = _playerTP.Get()) _playerHealth = tp->GetComponent<Health>();
    // A missing part is only reported; creation goes on and the cancel action is still bound.
    if (!_turret || !_rotation || !_ammo)
        eng::Log::Error("TurretMode on '" + gameObject().Name() + "': needs Turret, TurretRotation and TurretAmmo beside it");
    _gameControls = &InputProvider::GameControls();
    // A press reaches every turret listening to these controls, and the flag test in TurnOff picks
    // out the manned one. The cast selects the overload that takes the callback context.
    _gameControls->Player().TurretCancel()->performed.Add(
        this, static_cast<void (TurretMode::*)(const eng::input::CallbackContext&)>(&TurretMode::TurnOff));
}

void TurretMode::OnEnable() {
    // Bound while enabled only, so a disabled turret does not answer the player's death. The cast
    // selects the overload without arguments.
    if (Health* h = _playerHealth.Get()) h->OnDeath.Add(this, static_cast<void (TurretMode::*)()>(&TurretMode::TurnOff));
}

void TurretMode::OnFrame() {
    Turret* turret = _turret.Get();
    if (turret && turret->isActivated() && eng::input::Keyboard()[eng::input::Key::G].pressedThisFrame) TurnOff();
}

void TurretMode::OnDisable() {
    if (Health* h = _playerHealth.Get()) h->OnDeath.Remove(this, static_cast<void (TurretMode::*)()>(&TurretMode::TurnOff));
}

void TurretMode::TurnOn() {
    Turret* turret = _turret.Get();
    // A repeat while manned would seat the player and replay the pose again.
    if (!turret || turret->isActivated()) return;
    if (BuildingCreator* creator = BuildingController::CreatorS()) creator->CancelBuild();
    // Set before the steps below, so a TurnOn or TurnOff raised by one of them already sees the
    // new state.
    turret->Activate();
    // The body turns kinematic before it is moved to the seat, so gravity and contacts do not push
    // it off.
    if (TurretRotation* r = _rotation.Get()) r->DisableControls();
    if (eng::VirtualCamera* cam = _camera.Get()) {
        // The camera object is activated in case it was inactive; its priority is then raised to
        // 20 here and lowered to 0 in TurnOff.
        cam->gameObject().SetActive(true);
        cam->Priority = kMannedPriority;
    }
    if (PlayerTP* tp = _playerTP.Get()) tp->Telepotr(_sitPlace.Get(), true);
    // Before its start the body animation has no states to switch to.
    if (CustomCharacterAnimation* a = _charAnimation.Get(); a && a->Started()) {
        a->ContinuesInteractWith();
        // The pose is optional: without a mixer or clip the hands are still tied to the grips.
        if (eng::AnimationMixer* mixer = a->Mixer.Get(); mixer && _interactionClip) mixer->Play(*_interactionClip);
        a->SetFBBIKTarget(_leftHandIkPoint.Get(), eng::FullBodyEffector::LeftHand, 1, 1);
        a->SetFBBIKTarget(_rightHandIkPoint.Get(), eng::FullBodyEffector::RightHand, 1, 1);
    }
    if (UserControlThirdPerson* u = _userController.Get()) u->SetEnabled(false);
    SwitchUI(true);
    eng::Log::Info("Turret manned: " + gameObject().Name());
}

void TurretMode::TurnOff() {
    Turret* turret = _turret.Get();
    // Death and cancel also reach turrets nobody sits in. Without this test each of them would
    // move the player to its own return point.
    if (!turret || !turret->isActivated()) return;
    turret->Deactivate();
    if (TurretRotation* r = _rotation.Get()) r->ReturnControls();
    if (eng::VirtualCamera* cam = _camera.Get()) {
        // The camera object stays active after leaving; only its priority drops.
        cam->gameObject().SetActive(true);
        cam->Priority = 0;
    }
    if (PlayerTP* tp = _playerTP.Get()) tp->Telepotr(_returnPlace.Get(), false);
    // Puts back the movement animation that the seated pose replaced, under the same started test
    // as in TurnOn.
    if (CustomCharacterAnimation* a = _charAnimation.Get(); a && a->Started()) a->SetAndUpdateMovement();
    if (UserControlThirdPerson* u = _userController.Get()) u->SetEnabled(true);
    // Shots change the count in memory only, so without this save the spent bullets could come
    // back on the next load.
    if (TurretAmmo* ammo = _ammo.Get()) ammo->SaveBullets();
    SwitchUI(false);
    eng::Log::Info("Turret left: " + gameObject().Name());
}

// The two lists are kept opposite: manned hides the first and shows the second. Empty entries are
// skipped.
void TurretMode::SwitchUI(bool manned) {
    for (const auto& o : _characterUI)
        if (eng::GameObject* g = o.Get()) g->SetActive(!manned);
    for (const auto& o : _turretUI)
        if (eng::GameObject* g = o.Get()) g->SetActive(manned);
}
