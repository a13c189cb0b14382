#pragma once
// A marker beam from its object to a fixed offset (where a thrown thing will land, a spawn spot).
// The points are placed when it is enabled and stay there if the object moves.
#include "engine/core/Component.h"
#include "engine/render/LineRenderer.h"

class RayMarker : public eng::Component {
    ENG_COMPONENT(RayMarker, eng::Component)
public:
    static void Describe(eng::Schema<RayMarker>& s);

    // Settings
    bool _defaultState = true;
    eng::Ref<eng::LineRenderer> _ray;
    eng::Vector3 _offset{0, 0, 0};
    eng::Vector4 Length{1, 1, 1, 1};  // "_MainTex" tiling x, y; "_Noise" tiling x, y
    float MainTextureLength = 1;      // not read
    float NoiseTextureLength = 1;     // not read

    // Run-time state
    eng::Ref<eng::Transform> _t;

    void Enable();
    void Disable();

protected:
    void OnCreate() override { _t = &transform(); }
    void OnStart() override;
};
