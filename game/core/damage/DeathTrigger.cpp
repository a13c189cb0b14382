/*
 * Calls KillNow instead of dealing damage, for trigger entries and solid collisions alike;
 * anything without a Health is ignored.
 */
#include "game/core/damage/DeathTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/damage/Health.h"

void DeathTrigger::OnTriggerEnter(eng::Collider& other) {
    if (Health* h = other.GetComponentInParent<Health>()) h->KillNow();
}

void DeathTrigger::OnCollisionEnter(const eng::Collision& collision) {
    if (!collision.gameObject) return;
    if (Health* h = collision.gameObject->GetComponentInParent<Health>()) h->KillNow();
}
