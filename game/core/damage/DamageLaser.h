#pragma once
// A standing beam that burns whatever crosses it: a ray along its forward each frame, the line
// and the hit effect placed at its end, damage over time on the Health it touches. Damage per
// frame keeps its fraction for the next frame (per target), so 30 per second is 30 per second at
// any frame rate; plain truncation would deal nothing at 60 fps.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

class Health;

class DamageLaser : public eng::Component {
    ENG_COMPONENT(DamageLaser, eng::Component)
public:
    static void Describe(eng::Schema<DamageLaser>& s);

    // Settings
    int damageOverTime = 30;  // per second
    eng::Ref<eng::GameObject> HitEffect;
    float HitOffset = 0;
    bool useLaserRotation = false;
    float MaxLength = 20;
    float MainTextureLength = 1;
    float NoiseTextureLength = 1;
    int layerMask = eng::Physics::DefaultRaycastLayers;

    // State
    eng::Ref<eng::LineRenderer> Laser;
    eng::Vector4 Length{1, 1, 1, 1};
    bool LaserSaver = false;
    bool UpdateSaver = false;
    std::vector<eng::Ref<eng::ParticleSystem>> Effects;
    std::vector<eng::Ref<eng::ParticleSystem>> Hit;

    void DisablePrepare();
    // Whole damage points due for a frame of `dt` seconds on `target`; the fraction is carried.
    int DamageFor(Health* target, float dt);

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void PlaceHitEffect(eng::Vector3 at, eng::Vector3 normal, eng::Vector3 forward);

    eng::Ref<Health> _lastTarget;
    double _carry = 0;
};
