#include "game/arsenal/TurretGun.h"

#include "engine/core/Time.h"

void TurretGun::Describe(eng::Schema<TurretGun>& s) {
    s.Field("_spread", &TurretGun::_spread, "spread of each shot, degrees")
        .Field("_shootDelay", &TurretGun::_shootDelay, "seconds between this gun's shots");
}

void TurretGun::HitStart() {
    const float now = eng::Time::TimeF();
    if (!(now > _shotTime)) return;
    _shotTime = now + _shootDelay;
    Shoot(_spread);
}
