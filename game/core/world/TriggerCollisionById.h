#pragma once
// A solid collider that reports the tagged bodies striking it whose id is one of its keys (a
// plate, a target), with an analytics event per report.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "game/core/ITriggerObjectEvent.h"

class TriggerCollisionById : public eng::Component, public ITriggerObjectEvent {
    ENG_COMPONENT(TriggerCollisionById, eng::Component)
public:
    static void Describe(eng::Schema<TriggerCollisionById>& s);

    // Settings
    std::vector<std::string> _keys;
    float _triggerCooldown = 0;
    eng::Ref<eng::Collider> _collider;  // switched off during the cooldown

    eng::Event<eng::GameObject*>& GetOnTriggered() override { return _onTriggered; }
    void SetOnTriggered(const eng::Event<eng::GameObject*>& e) override { _onTriggered = e; }

    void OnCollisionEnter(const eng::Collision& collision) override;

private:
    eng::Routine Cooldown();

    eng::Event<eng::GameObject*> _onTriggered;
};
