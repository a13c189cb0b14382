/*
 * Gives a projectile its launch velocity toward a point and books its return to the pool in the
 * same call.
 */
#include "game/arsenal/AbstractTargetedProjectile.h"

#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"

void AbstractTargetedProjectile::Describe(eng::Schema<AbstractTargetedProjectile>& s) {
    s.Field("_lifeTime", &AbstractTargetedProjectile::_lifeTime, "seconds before it goes back to the pool");
}

void AbstractTargetedProjectile::Launch(eng::Vector3 target, float speed) {
    const eng::Vector3 to = target - transform().Position();
    // A target within 0.0001 units (1e-8 squared) gives no usable direction, so the velocity stays
    // as it was.
    if (eng::Rigidbody* body = GetComponent<eng::Rigidbody>(); body && eng::SqrMagnitude(to) > 1e-8f)
        body->SetVelocity(eng::Normalized(to) * speed);
    eng::ObjectPool::Return(&gameObject(), _lifeTime);
}

void AbstractTargetedProjectile::Launch(eng::Vector3 target, float speed, eng::Object*) { Launch(target, speed); }
