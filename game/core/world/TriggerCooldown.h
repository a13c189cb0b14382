#pragma once
// Closes a trigger for a while after each entry: its collider is off for `delay` seconds of game
// time (a negative delay means one second), so a player standing inside fires it once per period.
#include "engine/core/Routine.h"
#include "game/core/world/AbstractCharacterTrigger.h"

namespace eng {
class Collider;
}

class TriggerCooldown : public eng::Component {
    ENG_COMPONENT(TriggerCooldown, eng::Component)
public:
    static void Describe(eng::Schema<TriggerCooldown>& s);

    // Settings
    eng::Ref<AbstractCharacterTrigger> _trigger;
    eng::Ref<eng::Collider> _collider;
    float delay = -1;

    void StartCooldown();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Routine Reopen();
    eng::Ref<AbstractCharacterTrigger> _listened;
    eng::RoutineHandle _reopen;
};
