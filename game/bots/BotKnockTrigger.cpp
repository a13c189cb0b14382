#include "game/bots/BotKnockTrigger.h"

#include "game/bots/BotBehaviour.h"
#include "game/bots/BotRagdoll.h"
#include "game/bots/BotRagdollPart.h"

// Kamikaze shock bots go limp here too once they exist; the machine-gun bot is left alone.
void BotKnockTrigger::OnTriggerEnter(eng::Collider& other) {
    auto* part = other.GetComponent<BotRagdollPart>();
    if (!part) return;
    BotRagdoll* ragdoll = part->Owner();
    if (!ragdoll) return;
    if (auto* bot = ragdoll->GetComponent<BotBehaviour>()) bot->DeactivateWithRagdollTime(3);
}
