#pragma once
// The player's weapon slot: creates the held weapon (and an akimbo copy) from its template, hangs
// it on the hand, hands its muzzle to the aim IK and drives it. The first press while not aiming
// only raises the weapon; the shot follows after the zoom delay. Firing stops on the player's
// death and resumes on the reset of the health.
// At start it equips the saved weapon ("equipedWeapon", "equipedAkimbo") when the inventory
// reports it available; otherwise `_startWeapon` (the scene's choice) when the hand holds nothing.
// A weapon switch switches the old guns off before destroying them, so a grab gun lets go of
// what it holds.
#include <string>

#include "game/arsenal/AbstractWeaponController.h"
#include "game/core/damage/Health.h"

class WeaponAnimationSystem;

class WeaponController : public AbstractWeaponController {
    ENG_COMPONENT(WeaponController, AbstractWeaponController)
public:
    static void Describe(eng::Schema<WeaponController>& s);

    // Settings
    eng::Ref<eng::Transform> _weaponHolder;
    eng::Ref<eng::Transform> _weaponHolder2;
    eng::Ref<Health> _health;
    eng::Ref<::WeaponAnimationSystem> WeaponAnimationSystem;
    eng::Ref<eng::GameObject> _startWeapon;  // weapon template held at start when none is restored

    // Notifications
    eng::Event<eng::GameObject*, bool> OnWeaponCreated;
    eng::Event<> OnWeaponClear;

    // The player's damage multiplier from syringe boosts; 1 without a boost.
    static float DamageMultiplier();

    void CreateAndChangeWeapon(eng::GameObject* weaponTemplate, bool isAkimbo);
    void ChangeWeapon(AbstractWeapon* weapon, AbstractWeapon* weapon2);
    void HitPressed(const eng::input::CallbackContext& context) override;
    void AimToggled(bool isAimOn);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    AbstractWeaponController* Base() { return this; }
    void SetupWeapons(AbstractWeapon* weapon, AbstractWeapon* weapon2);
    static void Hang(AbstractWeapon* weapon, eng::Transform* holder);
};
