#pragma once
// Turns a bot about the vertical toward a direction, smoothly.
#include "engine/core/Component.h"

class BotRotation : public eng::Component {
    ENG_COMPONENT(BotRotation, eng::Component)
public:
    static void Describe(eng::Schema<BotRotation>&) {}
    void Rotate(eng::Vector3 direction);
};
