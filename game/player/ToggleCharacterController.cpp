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

eng::RagdollPuppet* ToggleCharacterController::Puppet() const {
    PlayerTP* tp = _playerTP.Get();
    return tp ? tp->_puppet.Get() : nullptr;
}

void ToggleCharacterController::DisableCharacter() {
    DisableCharacterInput();
    if (eng::Rigidbody* rb = _charRigidbody.Get()) rb->gameObject().SetActive(false);
    // The ragdoll's bodies would stay behind, unseen, where the player got in: in the way of
    // what drives there, and hit by blasts that then kill a player who is not even there.
    // The puppet stays on: its own update takes the bodies out once the mode's blend ends.
    if (eng::RagdollPuppet* p = Puppet(); p && p->Mode() != eng::PuppetMode::Disabled) {
        p->SetMode(eng::PuppetMode::Disabled);
        _puppetHeld = true;
    }
}

void ToggleCharacterController::EnableCharacter() {
    EnableCharacterInput();
    if (eng::Rigidbody* rb = _charRigidbody.Get()) rb->gameObject().SetActive(true);
    if (eng::RagdollPuppet* p = Puppet(); p && _puppetHeld) {
        _puppetHeld = false;
        p->SetMode(eng::PuppetMode::Active);
        // Back onto the bones, not pulled across from where they were switched off.
        if (eng::Transform* root = p->targetRoot.Get()) p->Teleport(root->Position(), root->Rotation(), true);
    }
}

void ToggleCharacterController::EnableCharacter(eng::Transform* target) {
    PlayerTP* tp = _playerTP.Get();
    if (!tp || !target) {
        EnableCharacter();
        return;
    }
    // The teleport holds the ragdoll off until the body stands at the target, then lets it go.
    _puppetHeld = false;
    EnableCharacterInput();
    if (eng::Rigidbody* rb = _charRigidbody.Get()) rb->gameObject().SetActive(true);
    tp->Telepotr(target, false);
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
