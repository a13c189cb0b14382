#pragma once
// Sits in the game scene so the blast storage exists before the first blast (a blast would make
// it on first use, but not in a frame that should allocate nothing).
#include "engine/core/Component.h"

class Exploder : public eng::Component {
    ENG_COMPONENT(Exploder, eng::Component)
public:
    static void Describe(eng::Schema<Exploder>& s);
    // Sets made ahead: a chain of explosives on delay 0 nests one blast per link.
    static constexpr int kPreparedSets = 4;

protected:
    void OnCreate() override;
};
