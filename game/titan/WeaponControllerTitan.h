#pragma once
// The Titan's guns: fires its weapons on the Hit press while the Titan is ridden, its arms' aim
// solvers switched on only meanwhile. It starts switched off; the Titan's activation (or the
// objects it switches on) turns it on.
#include "game/arsenal/AbstractWeaponController.h"

class WeaponControllerTitan : public AbstractWeaponController {
    ENG_COMPONENT(WeaponControllerTitan, AbstractWeaponController)
public:
    static void Describe(eng::Schema<WeaponControllerTitan>& s);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};
