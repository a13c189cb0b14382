#pragma once
// The player's leg slot: holds one leg implant made from its template and remembers the choice
// under "equipedLegs".
#include "engine/core/Component.h"

class LegsController : public eng::Component {
    ENG_COMPONENT(LegsController, eng::Component)
public:
    // Replaces the current implant; none (or a template without a leg implant) only removes it.
    void SetImplant(eng::GameObject* implantTemplate);

    eng::GameObject* CurrentImplant() const { return _current.Get(); }

private:
    eng::Ref<eng::GameObject> _current;
};
