/*
 * Adds scene bindings to a tap; without the base call in Activate, OnActivated's listeners would
 * hear nothing.
 */
#include "game/core/world/RaycastInteractionEvent.h"

void RaycastInteractionEvent::Describe(eng::Schema<RaycastInteractionEvent>& s) {
    s.Field("OnActivation", &RaycastInteractionEvent::OnActivation, "raised when the target is tapped");
}

void RaycastInteractionEvent::Activate() {
    RaycastInteractionTarget::Activate();
    OnActivation.Invoke();
}
