#pragma once
// A mine: inert until its charge has stuck somewhere, then its trigger wakes and anything solid
// on its layers that walks in starts the countdown. Trigger volumes entering it are only logged.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

class Placeable;
class Explosible;

class MineTrigger : public eng::Component {
    ENG_COMPONENT(MineTrigger, eng::Component)
public:
    static void Describe(eng::Schema<MineTrigger>& s);

    // Settings
    eng::Ref<Placeable> _placeable;
    eng::Ref<Explosible> _explosible;
    eng::Ref<eng::Collider> _colliderTrigger;
    int _layerMask = eng::Physics::AllLayers;  // the only layers the trigger reacts to

    void OnTriggerEnter(eng::Collider& other) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Arm();
    void ArmOnPlaced();
    bool _waiting = false;
};
