#pragma once
// The mech body its legs measure: their ray settings, the scale of every leg length, and the
// body's velocity of the last frame, by which the legs place their footholds ahead of the motion.
#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

class MechSpider : public eng::Component {
    ENG_COMPONENT(MechSpider, eng::Component)
public:
    static void Describe(eng::Schema<MechSpider>& s);

    // Settings
    int raycastLayers = eng::Physics::DefaultRaycastLayers;
    float scale = 1;
    eng::Ref<eng::Transform> body;
    float raycastHeight = 10;
    float raycastDistance = 5;

    // State
    eng::Vector3 velocity{0, 0, 0};
    eng::Vector3 lastPosition{0, 0, 0};

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    eng::Ref<eng::Transform> _t;
};
