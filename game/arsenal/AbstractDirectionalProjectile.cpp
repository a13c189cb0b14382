/*
 * Sets the body's velocity once and books the delayed return to the pool in the same call.
 */
#include "game/arsenal/AbstractDirectionalProjectile.h"

#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"

void AbstractDirectionalProjectile::Describe(eng::Schema<AbstractDirectionalProjectile>& s) {
    s.Field("_lifeTime", &AbstractDirectionalProjectile::_lifeTime, "seconds before it goes back to the pool");
}

void AbstractDirectionalProjectile::Launch(eng::Vector3 direction, float speed) {
    // The direction is not normalised here: a length of 2 at speed 20 gives 40 m/s.
    if (eng::Rigidbody* body = GetComponent<eng::Rigidbody>()) body->SetVelocity(direction * speed);
    eng::ObjectPool::Return(&gameObject(), _lifeTime);
}
