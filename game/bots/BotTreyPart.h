#pragma once
// A loose piece of a broken bot; it removes itself 5 to 6 s after it appears.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class BotTreyPart : public eng::Component {
    ENG_COMPONENT(BotTreyPart, eng::Component)
public:
    static void Describe(eng::Schema<BotTreyPart>&) {}

protected:
    void OnEnable() override;

private:
    eng::Routine DestroyLater();
    bool _started = false;
};
