#include "game/titan/WeaponControllerTitan.h"

// The Titan's guns are part of it, set in its template rather than equipped.
void WeaponControllerTitan::Describe(eng::Schema<WeaponControllerTitan>& s) {
    using W = eng::Ref<AbstractWeapon> WeaponControllerTitan::*;
    s.Field("Weapon", static_cast<W>(&AbstractWeaponController::Weapon), "the main gun")
        .Field("Weapon2", static_cast<W>(&AbstractWeaponController::Weapon2), "the second gun, fired with the first");
}

void WeaponControllerTitan::OnCreate() {
    AbstractWeaponController::OnCreate();
    // The base listens at once when the Titan is on, as it is while the scene loads; switched off
    // here, before any enabling, no disabling step would stop that: a parked Titan would fire.
    DisableWeapon();
    SetEnabled(false);
}

void WeaponControllerTitan::OnEnable() {
    if (eng::AimSolver* a = _rightIkAim.Get()) a->SetEnabled(true);
    if (eng::AimSolver* a = _leftIkAim.Get()) a->SetEnabled(true);
    EnableWeapon();
}

void WeaponControllerTitan::OnDisable() {
    if (eng::AimSolver* a = _rightIkAim.Get()) a->SetEnabled(false);
    if (eng::AimSolver* a = _leftIkAim.Get()) a->SetEnabled(false);
    DisableWeapon();
}
