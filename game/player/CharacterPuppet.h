#pragma once
// The player's mover as it is in the scenes: the third-person mover that moves, turns and jumps
// only while the ragdoll's balance behaviour stands. Triggers, bots and the turret find it in the
// parents of a collider. Enabling raises OnActivate, disabling OnDeactivate.
#include "engine/puppet/BalanceBehaviour.h"
#include "game/player/CharacterThirdPerson.h"
#include "game/core/IActivatableDeactivatable.h"

class CharacterPuppet : public CharacterThirdPerson, public IActivatableDeactivatable {
    ENG_COMPONENT(CharacterPuppet, CharacterThirdPerson)
public:
    static void Describe(eng::Schema<CharacterPuppet>& s);

    // State
    eng::Ref<eng::BalanceBehaviour> puppet;  // found at start among the children of the body's parent
    eng::Event<> OnActivate;
    eng::Event<> OnDeactivate;

    void Move(eng::Vector3 deltaPosition, eng::Quaternion deltaRotation) override;

    // Switch this object on / off.
    void Activate() override;
    void Deactivate() override;
    eng::Event<>& GetOnActivate() override { return OnActivate; }
    void SetOnActivate(const eng::Event<>& e) override { OnActivate = e; }
    eng::Event<>& GetOnDeactivate() override { return OnDeactivate; }
    void SetOnDeactivate(const eng::Event<>& e) override { OnDeactivate = e; }

    // True while the balance behaviour stands (or when there is none).
    bool IsStanding() const;

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void Rotate() override;
    bool Jump() override;
};
