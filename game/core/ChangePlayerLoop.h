#pragma once
// Either restores the default frame loop or moves the particles' begin-update step from the
// pre-late-update phase to the end of the post-late-update phase, so particles read the poses
// written by late steps.
#include "engine/core/Component.h"

class ChangePlayerLoop : public eng::Component {
    ENG_COMPONENT(ChangePlayerLoop, eng::Component)
public:
    static void Describe(eng::Schema<ChangePlayerLoop>& s) {
        s.Field("defaultLoop", &ChangePlayerLoop::defaultLoop, "install the default frame loop instead of the edit");
    }

    // Settings
    bool defaultLoop = true;

protected:
    void OnStart() override;
};
