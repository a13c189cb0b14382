#pragma once
// A tap target that also raises a scene event list, after its code notification.
#include "engine/core/SceneEvent.h"
#include "game/core/world/RaycastInteractionTarget.h"

class RaycastInteractionEvent : public RaycastInteractionTarget {
    ENG_COMPONENT(RaycastInteractionEvent, RaycastInteractionTarget)
public:
    static void Describe(eng::Schema<RaycastInteractionEvent>& s);

    // Settings
    eng::SceneEvent OnActivation;

    void Activate() override;
};
