#pragma once
// Hands the game over between the ragdoll player and the second (hover-board) controller: walking
// onto its pad puts the ragdoll player away and brings the hover-board character out, the camera
// following it; walking that character back onto the pad returns the player beside it. While the
// hover-board character is out, the desktop key H puts its board on and off. A switch ignores its
// pad for a second after each hand-over, so the one arriving is not sent straight back.
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "game/core/IInteractable.h"

class Character;

class CharacterSwitch : public eng::Component, public IInteractable {
    ENG_COMPONENT(CharacterSwitch, eng::Component)
public:
    static void Describe(eng::Schema<CharacterSwitch>& s);

    void Interact() override;
    bool CharacterOut() const;

    // Settings
    eng::Ref<eng::GameObject> _character;  // the hover-board character's object, inactive at first
    eng::Ref<eng::VirtualCamera> _virtualCamera;
    eng::Ref<eng::Transform> _characterStart;  // where the hover-board character comes out
    eng::Ref<eng::Transform> _playerReturn;    // where the ragdoll player comes back

protected:
    void OnFrame() override;

private:
    static constexpr float kPadRest = 1.0f;

    // State
    eng::Ref<eng::Transform> _playerFollow;  // what the camera followed before the hand-over
    double _readyAt = 0;
};
