#include "game/player/ToggleCharacterController.h"

#include "engine/core/GameObject.h"
#include "game/building/BuildingController.h"
#include "game/building/BuildingCreator.h"
#include "game/building/BuildingSystemCanvas.h"

void ToggleCharacterController::Describe(eng::Schema<ToggleCharacterController>& s) {
    s.Field("_userController", &ToggleCharacterController::_userController, "the player's input")
        .Field("_charRigidbody", &ToggleCharacterController::_charRigidbody, "the mover's body; its object is switched")
        .Field("_playerTP", &ToggleCharacterController::_playerTP, "moves the player to an exit point")
        .Op("DisableCharacterInput", &ToggleCharacterController::DisableCharacterInput)
        .Op("EnableCharacterInput", &ToggleCharacterController::EnableCharacterInput)
        .Op("DisableCharacter", &ToggleCharacterController::DisableCharacter)
        .Op("EnableCharacter", static_cast<void (ToggleCharacterController::*)()>(&ToggleCharacterController::EnableCharacter));
}

void ToggleCharacterController::OnCreate() { Instance = this; }

void ToggleCharacterController::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void ToggleCharacterController::DisableCharacterInput() {
    if (BuildingCreator* c = BuildingController::CreatorS()) c->CancelBuild();
    if (BuildingSystemCanvas* canvas = BuildingSystemCanvas::Instance.Get()) canvas->gameObject().SetActive(false);
    if (UserControlThirdPerson* u = _userController.Get()) u->SetEnabled(false);
}

void ToggleCharacterController::EnableCharacterInput() {
    if (UserControlThirdPerson* u = _userController.Get()) u->SetEnabled(true);
    if (BuildingSystemCanvas* canvas = BuildingSystemCanvas::Instance.Get()) canvas->gameObject().SetActive(true);
}

void ToggleCharacterController::DisableCharacter() {
    DisableCharacterInput();
    if (eng::Rigidbody* rb = _charRigidbody.Get()) rb->gameObject().SetActive(false);
}

void ToggleCharacterController::EnableCharacter() {
    EnableCharacterInput();
    if (eng::Rigidbody* rb = _charRigidbody.Get()) rb->gameObject().SetActive(true);
}

void ToggleCharacterController::EnableCharacter(eng::Transform* target) {
    EnableCharacter();
    if (PlayerTP* tp = _playerTP.Get(); tp && target) tp->Telepotr(target, false);
}

void ToggleCharacterController::DisableCharacterAndActivate(IActivatable* activatable) {
    DisableCharacter();
    if (activatable) activatable->Activate();
}

void ToggleCharacterController::EnableCharacterS() {
    if (ToggleCharacterController* t = Instance.Get()) t->EnableCharacter();
}

void ToggleCharacterController::EnableCharacterS(eng::Transform* target) {
    if (ToggleCharacterController* t = Instance.Get()) t->EnableCharacter(target);
}
