#pragma once
// Switches the on-foot player off and on when boarding or leaving a vehicle (the Titan, a turret
// seat): input off also drops a build preview and hides the build canvas; the body's object is
// deactivated and activated again, optionally at an exit point. Instance is the latest created.
// There is no quick selector panel in this game, so none is hidden. While the player is out, its
// ragdoll is switched off too.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/IActivatable.h"
#include "game/player/PlayerTP.h"
#include "game/player/UserControlThirdPerson.h"

class ToggleCharacterController : public eng::Component {
    ENG_COMPONENT(ToggleCharacterController, eng::Component)
public:
    static void Describe(eng::Schema<ToggleCharacterController>& s);

    static inline eng::Ref<ToggleCharacterController> Instance;

    // Settings
    eng::Ref<UserControlThirdPerson> _userController;
    eng::Ref<eng::Rigidbody> _charRigidbody;
    eng::Ref<PlayerTP> _playerTP;

    void DisableCharacterInput();
    void EnableCharacterInput();
    void DisableCharacter();
    void EnableCharacter();
    void EnableCharacter(eng::Transform* target);
    void DisableCharacterAndActivate(IActivatable* activatable);
    static void EnableCharacterS();
    static void EnableCharacterS(eng::Transform* target);

protected:
    void OnCreate() override;
    eng::RagdollPuppet* Puppet() const;

private:
    bool _puppetHeld = false;  // its ragdoll was switched off here
    void OnDestroy() override;
};
