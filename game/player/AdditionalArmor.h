#pragma once
// Armor an implant brings: added to the body's health when the implant is set up, taken away
// when it is removed. Follows the implant given in `_implant` (a leg or body implant).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/damage/HealthWithArmor.h"

class AdditionalArmor : public eng::Component {
    ENG_COMPONENT(AdditionalArmor, eng::Component)
public:
    static void Describe(eng::Schema<AdditionalArmor>& s);

    // Settings
    eng::Ref<eng::Component> _implant;  // whose setup and removal it follows
    int _armorValue = 0;

    // State
    eng::Ref<HealthWithArmor> _health;

    void Setup(eng::GameObject* body);
    void Disable();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool _added = false;
};
