#pragma once
// A trigger volume that reports each tagged object whose id is one of its keys; with a cooldown
// its collider is off for that long after each report.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "game/core/world/ITriggerObjectEvent.h"

class TriggerObjectById : public eng::Component, public ITriggerObjectEvent {
    ENG_COMPONENT(TriggerObjectById, eng::Component)
public:
    static void Describe(eng::Schema<TriggerObjectById>& s);

    eng::Event<eng::GameObject*>& GetOnTriggered() override { return _onTriggered; }
    void SetOnTriggered(const eng::Event<eng::GameObject*>& e) override { _onTriggered = e; }

    void OnTriggerEnter(eng::Collider& other) override;

private:
    eng::Routine Cooldown();

    // Settings
    std::vector<std::string> _keys;
    float _triggerCooldown = 0;
    eng::Ref<eng::Collider> _trigger;
    // State
    eng::Event<eng::GameObject*> _onTriggered;
};
