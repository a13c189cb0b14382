#pragma once
// Spins a part (a wheel, a ball, a fan) with the player's movement: each frame the angles grow by
// the rotation speed times the length of the player's move input. Per frame, not per second: the
// spin follows the frame rate.
#include "engine/core/Component.h"

class CharacterThirdPerson;

class RotateOnCharacterMove : public eng::Component {
    ENG_COMPONENT(RotateOnCharacterMove, eng::Component)
public:
    static void Describe(eng::Schema<RotateOnCharacterMove>& s);

    // Settings
    eng::Vector3 _rotationSpeed{0, 0, 0};  // degrees per unit of movement

    // Run-time state
    eng::Ref<CharacterThirdPerson> _char;
    eng::Ref<eng::Transform> _t;
    eng::Vector3 _eulerAngles{0, 0, 0};

protected:
    void OnCreate() override;
    void OnFrame() override;
};
