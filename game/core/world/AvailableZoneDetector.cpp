/*
 * Stores the count before notifying, so handlers and ProcessExitZone overrides read the new value.
 */
#include "game/core/world/AvailableZoneDetector.h"

void AvailableZoneDetector::SetControlZonesCount(int count) {
    _controlZonesCount = count;
    if (count > 0) OnEnterPlayzone.Raise();
    else ProcessExitZone();
}

void AvailableZoneDetector::ProcessExitZone() { OnExitPlayzone.Raise(); }
