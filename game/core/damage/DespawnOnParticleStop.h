#pragma once
// A pooled one-shot effect (blood, sparks) that goes back to the pool once its particles are all
// gone. An object with no particle system is left alone.
#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

class DespawnOnParticleStop : public eng::Component {
    ENG_COMPONENT(DespawnOnParticleStop, eng::Component)
public:
    static void Describe(eng::Schema<DespawnOnParticleStop>&) {}

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    eng::Ref<eng::ParticleSystem> _particles;
};
