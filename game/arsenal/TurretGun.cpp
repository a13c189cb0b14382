/*
 * Fires only when the gate on _shotTime lets the call through; a call that comes too early does
 * nothing.
 */
#include "game/arsenal/TurretGun.h"

void TurretGun::Describe(eng::Schema<TurretGun>& s) {
    s.Field("_spread", &TurretGun::_spread, "spread of each shot, degrees")
        .Field("_shootDelay", &TurretGun::_shootDelay, "seconds between this gun's shots");
}

void TurretGun::HitStart() {
    if (PassGate(_shotTime, _shootDelay)) Shoot(_spread);
}
