/*
 * Knocks the bot down when a character puppet collides with this body, and switches the body on
 * and off. Activation also resets its physics and pose, so it starts from the same state each
 * time.
 */
#include "game/bots/BotHitRigidbody.h"

#include "engine/physics/Collision.h"
#include "game/bots/BotAggression.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotHealth.h"
#include "game/player/CharacterPuppet.h"

void BotHitRigidbody::Describe(eng::Schema<BotHitRigidbody>& s) {
    s.Field("Behaviour", &BotHitRigidbody::_behaviour, "the bot")
        .Field("_aggression", &BotHitRigidbody::_aggression, "the bot's aggression")
        .Field("_botHealth", &BotHitRigidbody::_botHealth, "the bot's health")
        .Op("Activate", &BotHitRigidbody::Activate)
        .Op("Deactivate", &BotHitRigidbody::Deactivate);
}

::BotBehaviour* BotHitRigidbody::Behaviour() const { return _behaviour.Get(); }
BotAggression* BotHitRigidbody::Agression() const { return _aggression.Get(); }
BotHealth* BotHitRigidbody::Health() const { return _botHealth.Get(); }

void BotHitRigidbody::OnStart() { _rigidbody = GetComponent<eng::Rigidbody>(); }

void BotHitRigidbody::OnCollisionEnter(const eng::Collision& collision) {
    // Contacts with anything lacking a CharacterPuppet on the object itself are ignored.
    if (!collision.gameObject || !collision.gameObject->GetComponent<CharacterPuppet>()) return;
    if (::BotBehaviour* bot = _behaviour.Get()) bot->DeactivateWithRagdollTime(3);
}

void BotHitRigidbody::Activate() {
    gameObject().SetActive(true);
    // Activate may run before OnStart has cached the body, hence the direct lookup.
    if (eng::Rigidbody* rb = _rigidbody ? _rigidbody.Get() : GetComponent<eng::Rigidbody>()) {
        rb->SetUseGravity(false);
        rb->SetKinematic(true);
    }
    // The position is relative to the parent, one unit up, but the rotation is world space, so the
    // body stands upright however the parent is turned.
    transform().SetLocalPosition({0, 1, 0});
    transform().SetRotation(eng::QuatIdentity());
}

void BotHitRigidbody::Deactivate() { gameObject().SetActive(false); }
