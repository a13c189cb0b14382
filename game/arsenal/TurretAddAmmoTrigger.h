#pragma once
// A bullet pickup in the world: each time its IAction source fires, the turrets' stock gains 150
// bullets, saved at once and announced by a notification.
#include "engine/core/Component.h"

class TurretAmmo;

class TurretAddAmmoTrigger : public eng::Component {
    ENG_COMPONENT(TurretAddAmmoTrigger, eng::Component)
public:
    static void Describe(eng::Schema<TurretAddAmmoTrigger>& s);
    static constexpr int kPickup = 150;

    // Settings
    eng::Ref<eng::Component> IAction;  // an IAction: the world object whose completion grants the bullets
    eng::Ref<TurretAmmo> _ammo;
    eng::Ref<eng::Transform> _imageT;

    void FindAndSet();

protected:
    void OnCreate() override;
};
