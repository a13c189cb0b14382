/*
 * Adds up the turn in _eulerAngles, scaled by the parent character's move direction, and writes it
 * to the transform each frame.
 */
#include "game/core/render/RotateOnCharacterMove.h"

#include <cmath>

#include "game/player/CharacterThirdPerson.h"

void RotateOnCharacterMove::Describe(eng::Schema<RotateOnCharacterMove>& s) {
    s.Field("_rotationSpeed", &RotateOnCharacterMove::_rotationSpeed, "degrees per unit of movement, per frame");
}

void RotateOnCharacterMove::OnCreate() {
    _char = GetComponentInParent<CharacterThirdPerson>(true);
    _t = &transform();
}

void RotateOnCharacterMove::OnFrame() {
    CharacterThirdPerson* c = _char.Get();
    eng::Transform* t = _t.Get();
    if (!c || !t) return;
    // A speed of (0, 10, 0) and a move direction of length 0.5 add 5 degrees about y.
    _eulerAngles += _rotationSpeed * eng::Magnitude(c->animState.moveDirection);
    // Whole turns dropped: the same pose, without losing precision over a long session.
    for (int i = 0; i < 3; ++i) _eulerAngles[i] = std::fmod(_eulerAngles[i], 360.0f);
    t->SetLocalEulerAngles(_eulerAngles);
}
