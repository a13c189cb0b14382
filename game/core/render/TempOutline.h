#pragma once
// Shows an outline for a few seconds (a picked-up item, a hit target); a new call restarts the time.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Outline.h"

class TempOutline : public eng::Component {
    ENG_COMPONENT(TempOutline, eng::Component)
public:
    static void Describe(eng::Schema<TempOutline>& s);

    // Settings
    eng::Ref<eng::Outline> _outline;

    void EnableOutline(float seconds);

private:
    eng::Routine OffAfter(float seconds);
};
