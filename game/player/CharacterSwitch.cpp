/*
 * Swaps play between two characters whenever Interact gets past its rest timer, choosing the
 * direction by whether the hover-board object is active. Going out remembers the camera's follow
 * target and coming back restores it, so the two halves depend on each other. The board key is
 * served only while the hover-board character is out.
 */
#include "game/player/CharacterSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Devices.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Character.h"
#include "game/player/ToggleCharacterController.h"

void CharacterSwitch::Describe(eng::Schema<CharacterSwitch>& s) {
    s.Field("_character", &CharacterSwitch::_character, "the hover-board character's object, inactive at first")
        .Field("_virtualCamera", &CharacterSwitch::_virtualCamera, "the camera that follows whoever is played")
        .Field("_characterStart", &CharacterSwitch::_characterStart, "where the hover-board character comes out")
        .Field("_playerReturn", &CharacterSwitch::_playerReturn, "where the ragdoll player comes back")
        .Op("Interact", &CharacterSwitch::Interact);
}

bool CharacterSwitch::CharacterOut() const {
    eng::GameObject* o = _character.Get();
    return o && o->ActiveInHierarchy();
}

void CharacterSwitch::Interact() {
    eng::GameObject* character = _character.Get();
    ToggleCharacterController* toggle = ToggleCharacterController::Instance.Get();
    if (!character || !toggle || eng::Time::GameTime() < _readyAt) return;
    _readyAt = eng::Time::GameTime() + kPadRest;
    eng::VirtualCamera* cam = _virtualCamera.Get();
    if (!CharacterOut()) {
        toggle->DisableCharacter();
        if (eng::Transform* start = _characterStart.Get()) {
            character->transform().SetPosition(start->Position());
            character->transform().SetRotation(start->Rotation());
        }
        character->SetActive(true);
        if (auto* body = character->GetComponent<eng::Rigidbody>()) {
            // The transform was moved while the object was inactive, so the body is brought to the
            // same place and any speed left from an earlier outing is cleared.
            body->SetPosition(character->transform().Position());
            body->SetVelocity({0, 0, 0});
        }
        if (cam) {
            _playerFollow = cam->Follow;
            cam->Follow = &character->transform();
        }
        return;
    }
    // The board is toggled off while the object is still active, so it is not carried into the
    // next outing.
    if (Character* c = character->GetComponent<Character>(); c && c->IsHoverBoardActive()) c->ToggleHoverBoard();
    character->SetActive(false);
    toggle->EnableCharacter(_playerReturn.Get());
    if (cam && _playerFollow) cam->Follow = _playerFollow;
}

void CharacterSwitch::OnFrame() {
    // CharacterOut comes first because it also proves _character is set, which the next line
    // relies on.
    if (!CharacterOut() || !eng::input::Keyboard()[eng::input::Key::H].pressedThisFrame) return;
    if (Character* c = _character.Get()->GetComponent<Character>()) c->ToggleHoverBoard();
}
