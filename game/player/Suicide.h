#pragma once
// Kills the player on demand (a button, a trigger): through damage, so invulnerability holds and
// the death and return follow as from any other death.
#include "engine/core/Component.h"

class Suicide : public eng::Component {
    ENG_COMPONENT(Suicide, eng::Component)
public:
    static void Describe(eng::Schema<Suicide>& s);

    void Run();
};
