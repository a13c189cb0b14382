#pragma once
// The gun a humanoid bot carries: one of the weapon models under its hand, drawn once when the
// bot is made and kept for its life. The grenade launcher is drawn twice over, so it is rare.
// A model with a hitscan component lends it its muzzle effects; the others show none.
#include <vector>

#include "engine/core/Component.h"

class AbstractHitscan;

class BotWeapons : public eng::Component {
    ENG_COMPONENT(BotWeapons, eng::Component)
public:
    // The model's index in `_weapons`.
    enum class WeaponType : int { Shotgun = 0, RocketLauncher = 1, GrenadeLauncher = 2, EsIdlearm = 3, Deagle = 4, AK = 5 };

    static void Describe(eng::Schema<BotWeapons>& s);

    WeaponType Type_ = WeaponType::Shotgun;  // the drawn weapon (Type() names the component type)

    void Shoot();
    eng::GameObject* CurrentWeapon() const { return _currentWeapon.Get(); }
    AbstractHitscan* HitscanWeapon() const { return _hitscanWeapon.Get(); }
    // The draw: uniform over `count` models, drawn again once when it lands on the grenade
    // launcher. -1 when there are none.
    static int Draw(int count);

protected:
    void OnCreate() override;

private:
    // Settings
    std::vector<eng::Ref<eng::GameObject>> _weapons;  // in WeaponType order
    // State
    eng::Ref<eng::GameObject> _currentWeapon;
    eng::Ref<AbstractHitscan> _hitscanWeapon;
};
