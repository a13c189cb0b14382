/*
 * Passes an activation on to code listeners; an override must call this version to keep them
 * informed.
 */
#include "game/core/world/RaycastInteractionTarget.h"

void RaycastInteractionTarget::Describe(eng::Schema<RaycastInteractionTarget>& s) {
    s.Op("Activate", &RaycastInteractionTarget::Activate);
}

void RaycastInteractionTarget::Activate() { OnActivated.Raise(); }
