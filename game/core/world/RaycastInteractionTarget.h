#pragma once
// A collider the player taps: the tap panel's ray activates it (doors, switches, pickups).
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class RaycastInteractionTarget : public eng::Component {
    ENG_COMPONENT(RaycastInteractionTarget, eng::Component)
public:
    static void Describe(eng::Schema<RaycastInteractionTarget>& s);

    eng::Event<> OnActivated;

    virtual void Activate();
};
