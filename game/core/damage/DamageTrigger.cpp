/*
 * Handles trigger entries and solid collisions alike, searching upwards for a Health each time;
 * anything without one is ignored.
 */
#include "game/core/damage/DamageTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/damage/Health.h"

void DamageTrigger::OnTriggerEnter(eng::Collider& other) {
    if (Health* h = other.GetComponentInParent<Health>()) h->ApplyDamage(_damage);
}

void DamageTrigger::OnCollisionEnter(const eng::Collision& collision) {
    if (!collision.gameObject) return;
    if (Health* h = collision.gameObject->GetComponentInParent<Health>()) h->ApplyDamage(_damage);
}
