#pragma once
// The player's body slot: holds one body implant made from its template and remembers the choice
// under "equipedBody".
#include "engine/core/Component.h"

class BodyController : public eng::Component {
    ENG_COMPONENT(BodyController, eng::Component)
public:
    // Replaces the current implant; none (or a template without a body implant) only removes it.
    void SetImplant(eng::GameObject* implantTemplate);

    eng::GameObject* CurrentImplant() const { return _current.Get(); }

private:
    eng::Ref<eng::GameObject> _current;
};
