#pragma once
// A plain blast on demand at its own position, for scene events.
#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

class ExplosionCaster : public eng::Component {
    ENG_COMPONENT(ExplosionCaster, eng::Component)
public:
    static void Describe(eng::Schema<ExplosionCaster>& s);

    // Settings
    float _radius = 5;
    int _layerMask = eng::Physics::AllLayers;
    float _impulse = 10;
    int _damage = 100;

    void Activate();

protected:
    void OnCreate() override;

private:
    eng::Ref<eng::Transform> _t;
};
