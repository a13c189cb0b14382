#pragma once
// The player's equipment slots as the progression code reaches them: on the object of the
// player's input component (UserControlThirdPerson::Player). Each lookup is none when there is no
// player or the slot is missing, so a grant without a player only counts.
class WeaponController;
class LegsController;
class BodyController;
namespace eng {
class GameObject;
}

class PlayerEquipment {
public:
    static WeaponController* Weapon();
    static LegsController* Legs();
    static BodyController* Body();

    // Equips a granted item: a weapon into the weapon slot, a leg implant into the leg slot and,
    // when `withBody`, a body implant into the body slot; any other item is left alone.
    static void Equip(eng::GameObject* itemTemplate, bool withBody);
};
