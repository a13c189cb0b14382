/*
 * Press and hold pass the same gate with the same _shotTime, so tapping the trigger between held
 * shots cannot beat _shotDelay.
 */
#include "game/arsenal/DefaultProjectileWeapon.h"

void DefaultProjectileWeapon::Describe(eng::Schema<DefaultProjectileWeapon>& s) {
    s.Field("_spread", &DefaultProjectileWeapon::_spread, "spread of each shot, degrees")
        .Field("_shotDelay", &DefaultProjectileWeapon::_shotDelay, "seconds between shots");
}

void DefaultProjectileWeapon::HitStart() {
    if (PassGate(_shotTime, _shotDelay)) Shoot(_spread);
}

void DefaultProjectileWeapon::HitHold() {
    if (PassGate(_shotTime, _shotDelay)) Shoot(_spread);
}
