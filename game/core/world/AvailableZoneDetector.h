#pragma once
// On a body that must stay inside allowed areas: counts how many of its colliders are inside an
// AvailableZone. At zero the body is outside: the notification is raised and the variant's
// consequence runs (after its grace time, if the body has not come back by then).
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class AvailableZoneDetector : public eng::Component {
    ENG_COMPONENT(AvailableZoneDetector, eng::Component)
public:
    static void Describe(eng::Schema<AvailableZoneDetector>&) {}

    eng::Event<> OnEnterPlayzone;
    eng::Event<> OnExitPlayzone;

    int ControlZonesCount() const { return _controlZonesCount; }
    // Above 0 raises OnEnterPlayzone (on every such write); 0 or less runs ProcessExitZone.
    void SetControlZonesCount(int count);
    virtual void ProcessExitZone();

protected:
    void OnDisable() override { _controlZonesCount = 0; }

    int _controlZonesCount = 0;
};
