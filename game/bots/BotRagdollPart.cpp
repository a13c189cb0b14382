#include "game/bots/BotRagdollPart.h"

#include "engine/physics/Collision.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotRagdoll.h"

float BotRagdollPart::KnockForce(float speed) { return eng::Clamp(2 * speed + 2, 1.0f, 8.0f); }

void BotRagdollPart::OnCollisionEnter(const eng::Collision& collision) {
    ::BotRagdoll* owner = Owner();
    if (!owner || !collision.rigidbody) return;
    BotBehaviour* bot = owner->BotBehaviour.Get();
    if (!bot) return;
    // A limp body's own limbs tumble against each other; counting them would re-arm the stand-up
    // on every touch and kick the body about.
    if (auto* part = collision.gameObject ? collision.gameObject->GetComponent<RagdollPart>() : nullptr)
        if (part->Owner() == owner) return;
    // The other body's speed as it came in: by the time contacts are reported the solver has
    // already stopped it.
    const float s = eng::Magnitude(collision.otherVelocity);
    if (s < 1) return;
    bot->DeactivateWithRagdollTime(5);
    if (eng::Rigidbody* rb = Rigidbody())
        rb->AddExplosionForce(KnockForce(s), collision.rigidbody->Position(), 10, 0.1f, eng::ForceMode::VelocityChange);
}
