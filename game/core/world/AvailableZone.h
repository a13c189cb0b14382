#pragma once
// A trigger volume that marks where bodies are allowed: each collider that enters or leaves it
// moves the count of the first AvailableZoneDetector on the collider's object or its parents.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

class AvailableZone : public eng::Component {
    ENG_COMPONENT(AvailableZone, eng::Component)
public:
    static void Describe(eng::Schema<AvailableZone>&) {}
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
};
