/*
 * Looks for a Health from the struck object upwards, so hitting a limb's collider can hurt its
 * owner.
 */
#include "game/core/damage/CollisionDamage.h"

#include "engine/physics/Collision.h"
#include "game/core/damage/Health.h"

void CollisionDamage::OnCollisionEnter(const eng::Collision& collision) {
    if (!collision.gameObject) return;
    if (Health* h = collision.gameObject->GetComponentInParent<Health>()) h->ApplyDamage(_damage);
}
