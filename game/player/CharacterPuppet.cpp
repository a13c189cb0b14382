/*
 * Puts a gate in front of the third-person mover: moving, turning and jumping ask IsStanding first
 * and reach the base class only when it is true. A fallen body takes no root motion and refuses
 * jumps, but keeps lining up with gravity.
 */
#include "game/player/CharacterPuppet.h"

void CharacterPuppet::Describe(eng::Schema<CharacterPuppet>& s) {
    s.Op("Activate", &CharacterPuppet::Activate).Op("Deactivate", &CharacterPuppet::Deactivate);
}

// An unset puppet counts as standing, so calls made before OnStart has found it go through to the
// base class.
bool CharacterPuppet::IsStanding() const {
    eng::BalanceBehaviour* b = puppet.Get();
    return !b || b->IsStanding();
}

void CharacterPuppet::OnEnable() { OnActivate.Raise(); }

void CharacterPuppet::OnStart() {
    CharacterThirdPerson::OnStart();
    eng::Transform* parent = transform().Parent();
    eng::GameObject& scope = parent ? parent->gameObject() : gameObject();
    puppet = scope.GetComponentInChildren<eng::BalanceBehaviour>(true);
}

void CharacterPuppet::OnDisable() { OnDeactivate.Raise(); }

void CharacterPuppet::Move(eng::Vector3 deltaPosition, eng::Quaternion deltaRotation) {
    if (!IsStanding()) {
        // Down: the move input is discarded and no root motion is taken.
        if (UserControlThirdPerson* u = userControl.Get()) u->state.move = eng::Vec3Zero;
        return;
    }
    CharacterThirdPerson::Move(deltaPosition, deltaRotation);
}

void CharacterPuppet::Rotate() {
    if (!IsStanding()) {
        AlignToGravityTarget();
        return;
    }
    CharacterThirdPerson::Rotate();
}

bool CharacterPuppet::Jump() {
    if (!IsStanding()) return false;
    return CharacterThirdPerson::Jump();
}

void CharacterPuppet::Activate() { gameObject().SetActive(true); }
void CharacterPuppet::Deactivate() { gameObject().SetActive(false); }
