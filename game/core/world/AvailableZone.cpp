/*
 * Changes the count through its setter, so every step also raises the detector's event. A collider
 * in two overlapping zones counts 2 and is still inside after leaving one.
 */
#include "game/core/world/AvailableZone.h"

#include "game/core/world/AvailableZoneDetector.h"

void AvailableZone::OnTriggerEnter(eng::Collider& other) {
    if (auto* d = other.GetComponentInParent<AvailableZoneDetector>()) d->SetControlZonesCount(d->ControlZonesCount() + 1);
}

void AvailableZone::OnTriggerExit(eng::Collider& other) {
    if (auto* d = other.GetComponentInParent<AvailableZoneDetector>()) d->SetControlZonesCount(d->ControlZonesCount() - 1);
}
