/*
 * Both triggers share _shotTime, so a quick new press gains accuracy but not rate: 0.1 s allows at
 * most ten shots a second.
 */
#include "game/arsenal/HitscanWeapon.h"

void HitscanWeapon::Describe(eng::Schema<HitscanWeapon>& s) {
    s.Field("_spread", &HitscanWeapon::_spread, "spread of held shots, degrees")
        .Field("_shotDelay", &HitscanWeapon::_shotDelay, "seconds between shots");
}

void HitscanWeapon::HitStart() {
    if (PassGate(_shotTime, _shotDelay)) Shoot(0);
}

void HitscanWeapon::HitHold() {
    if (PassGate(_shotTime, _shotDelay)) Shoot(_spread);
}
