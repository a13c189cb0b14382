#include "game/titan/WeaponControllerTitan.h"

void WeaponControllerTitan::OnCreate() {
    AbstractWeaponController::OnCreate();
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
