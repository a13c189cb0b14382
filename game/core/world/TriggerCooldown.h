#pragma once
// Switches a trigger's collider off for a while after each entry (and when asked, as the Titan
// does when the player leaves it), so the trigger cannot fire again at once.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "game/core/world/AbstractCharacterTrigger.h"

class TriggerCooldown : public eng::Component {
    ENG_COMPONENT(TriggerCooldown, eng::Component)
public:
    static void Describe(eng::Schema<TriggerCooldown>& s);

    // Settings
    eng::Ref<AbstractCharacterTrigger> _trigger;
    eng::Ref<eng::Collider> _collider;
    float delay = -1;  // seconds; negative means the shared 1 s

    void StartCooldown();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Routine Cooldown();
    eng::RoutineHandle _routine;
};
