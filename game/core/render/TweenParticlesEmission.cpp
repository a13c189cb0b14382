/*
 * Writes a particle system's emission rate directly, and keeps the rate found at creation so that
 * ResetEmission can put it back.
 */
#include "game/core/render/TweenParticlesEmission.h"

void TweenParticlesEmission::Describe(eng::Schema<TweenParticlesEmission>& s) {
    s.Field("_particleSystem", &TweenParticlesEmission::_particleSystem, "the system whose rate changes")
        .Op("SetEmission", &TweenParticlesEmission::SetEmission)
        .Op("ResetEmission", &TweenParticlesEmission::ResetEmission);
}

void TweenParticlesEmission::OnCreate() {
    if (eng::ParticleSystem* p = _particleSystem.Get()) _defaultRate = p->rateOverTime;
}

void TweenParticlesEmission::SetEmission(float rate) {
    if (eng::ParticleSystem* p = _particleSystem.Get()) p->rateOverTime = rate;
}

void TweenParticlesEmission::ResetEmission() {
    // -1 means that no rate was read at creation, so there is nothing to restore.
    if (_defaultRate == -1) return;
    if (eng::ParticleSystem* p = _particleSystem.Get()) p->rateOverTime = _defaultRate;
}
