/*
 * Calls Activate when its zone is entered and Deactivate when it is left. It listens from creation
 * to destruction, so disabling it does not end the subscription.
 */
#include "game/core/world/ActiveWhileInsideZone.h"

void ActiveWhileInsideZone::Describe(eng::Schema<ActiveWhileInsideZone>& s) {
    s.Field("_zone", &ActiveWhileInsideZone::_zone, "the zone that must be entered")
        .Op("Activate", &ActiveWhileInsideZone::Activate)
        .Op("Deactivate", &ActiveWhileInsideZone::Deactivate);
}

void ActiveWhileInsideZone::OnCreate() {
    PlayZone* zone = _zone.Get();
    if (!zone) return;
    zone->OnEnter.Add(this, &ActiveWhileInsideZone::Activate);
    zone->OnExit.Add(this, &ActiveWhileInsideZone::Deactivate);
    // The events report only later changes, so a zone not entered yet needs this first call.
    if (!zone->IsEntered) Deactivate();
}

void ActiveWhileInsideZone::OnDestroy() {
    if (PlayZone* zone = _zone.Get()) {
        zone->OnEnter.Remove(this, &ActiveWhileInsideZone::Activate);
        zone->OnExit.Remove(this, &ActiveWhileInsideZone::Deactivate);
    }
}
