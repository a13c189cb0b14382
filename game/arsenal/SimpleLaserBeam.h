#pragma once
// A shot's beam, placed once each time it is shown: from its own position along its forward to
// the first hit (or its full length), with the hit effect at the end. It does not follow later
// movement; showing it again while it is already shown places nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

class SimpleLaserBeam : public eng::Component {
    ENG_COMPONENT(SimpleLaserBeam, eng::Component)
public:
    static void Describe(eng::Schema<SimpleLaserBeam>& s);

    // Settings
    eng::Ref<eng::GameObject> HitEffect;
    float HitOffset = 0;
    bool useLaserRotation = false;
    float MaxLength = 50;
    eng::Ref<eng::LineRenderer> Laser;
    float MainTextureLength = 1;
    float NoiseTextureLength = 1;
    std::vector<eng::Ref<eng::ParticleSystem>> Effects;
    std::vector<eng::Ref<eng::ParticleSystem>> Hit;
    int layerMask = eng::Physics::DefaultRaycastLayers;

    // State
    eng::Vector4 Length{1, 1, 1, 1};

    void DisablePrepare();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    void Gather();
    bool _gathered = false;
    eng::Ref<eng::Transform> _t;
    eng::Ref<eng::Transform> _hitEffectT;
};
