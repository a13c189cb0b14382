#pragma once
// An explosive's detonation delay, as the gravity gun reads it: a thrown explosive goes off at
// once when it is set off later.
#include "engine/core/Component.h"

class Explosible : public eng::Component {
    ENG_COMPONENT(Explosible, eng::Component)
public:
    static void Describe(eng::Schema<Explosible>& s) {
        s.Field("_delay", &Explosible::_delay, "seconds from the trigger to the blast").Op("SetDelay", &Explosible::SetDelay);
    }

    // Settings
    float _delay = 0;

    void SetDelay(float delay) { _delay = delay; }
};
