#pragma once
// A trigger volume that reports the tagged objects entering it whose id is one of its keys. A
// cooldown closes the volume for a while after each report, so a body of several colliders is
// delivered once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "game/core/ITriggerObjectEvent.h"

class TriggerObjectById : public eng::Component, public ITriggerObjectEvent {
    ENG_COMPONENT(TriggerObjectById, eng::Component)
public:
    static void Describe(eng::Schema<TriggerObjectById>& s);

    // Settings
    std::vector<std::string> _keys;
    float _triggerCooldown = 0;
    eng::Ref<eng::Collider> _trigger;  // switched off during the cooldown

    eng::Event<eng::GameObject*>& GetOnTriggered() override { return _onTriggered; }
    void SetOnTriggered(const eng::Event<eng::GameObject*>& e) override { _onTriggered = e; }

    void OnTriggerEnter(eng::Collider& other) override;

private:
    eng::Routine Cooldown();

    eng::Event<eng::GameObject*> _onTriggered;
};
