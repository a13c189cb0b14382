#include "game/core/damage/DespawnOnParticleStop.h"

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"

void DespawnOnParticleStop::OnCreate() { _particles = GetComponent<eng::ParticleSystem>(); }

// Per frame, after the take: the system starts playing when enabled, so a stopped one has ended.
void DespawnOnParticleStop::OnFrame() {
    eng::ParticleSystem* p = _particles.Get();
    if (p && !p->IsAlive()) eng::ObjectPool::Return(&gameObject());
}
