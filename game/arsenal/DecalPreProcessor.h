#pragma once
// On a decal template: each copy sits at its own tiny distance off the surface, so overlapping
// bullet holes do not flicker against each other.
#include "engine/core/Component.h"

class DecalPreProcessor : public eng::Component {
    ENG_COMPONENT(DecalPreProcessor, eng::Component)
public:
    static constexpr float kMinDistance = 0.0001f;
    static constexpr float kMaxDistance = 0.001f;

protected:
    void OnCreate() override;
};
