#pragma once
// The player's body slot: creates the chosen body implant from its template on the spine (or on
// the body), sets it up and saves the choice under "equipedBody"; the previous implant is
// disabled and destroyed first. Choosing none saves "" so the next start equips nothing.
#include "engine/core/GameObject.h"
#include "game/player/BodyImplant.h"

class BodyController : public eng::Component {
    ENG_COMPONENT(BodyController, eng::Component)
public:
    static void Describe(eng::Schema<BodyController>& s);

    static constexpr const char* kSaveKey = "equipedBody";

    // Settings
    eng::Ref<eng::Transform> _spineBone;
    eng::Ref<eng::Transform> _characterT;

    // State
    eng::Ref<BodyImplant> _currentImplant;

    void SetImplant(eng::GameObject* implantTemplate);
    BodyImplant* CurrentImplant() const { return _currentImplant.Get(); }

protected:
    void OnStart() override;
};
