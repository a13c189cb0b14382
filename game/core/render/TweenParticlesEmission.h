#pragma once
// Turns a particle system's emission rate up or down for a while (a jet, a smoking wreck) and
// back to the rate it was made with.
#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

class TweenParticlesEmission : public eng::Component {
    ENG_COMPONENT(TweenParticlesEmission, eng::Component)
public:
    static void Describe(eng::Schema<TweenParticlesEmission>& s);

    // Settings
    eng::Ref<eng::ParticleSystem> _particleSystem;

    // Run-time state
    float _defaultRate = -1;  // -1 until read

    void SetEmission(float rate);
    void ResetEmission();

protected:
    void OnCreate() override;
};
