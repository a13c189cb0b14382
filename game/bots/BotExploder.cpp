#include "game/bots/BotExploder.h"

#include "engine/core/World.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotLimiter.h"

void BotExploder::Describe(eng::Schema<BotExploder>& s) {
    s.Field("_treys", &BotExploder::_treys, "loose pieces: inactive children of the bot");
}

void BotExploder::OnCreate() { _botBehaviour = GetComponent<::BotBehaviour>(); }

// A blast calls this once per limb in range: every call flings the pieces again, but the bot
// leaves the queue and is destroyed once.
void BotExploder::Explode(eng::Vector3 source) {
    for (auto& ref : _treys) {
        eng::Rigidbody* piece = ref.Get();
        if (!piece) continue;
        piece->gameObject().SetActive(true);
        piece->transform().SetParent(nullptr, true);
        piece->AddExplosionForce(5, source, 6, 0.1f, eng::ForceMode::VelocityChange);
    }
    if (_exploded) return;
    _exploded = true;
    BotLimiter::RemoveBot(_botBehaviour.Get());
    eng::Destroy(&gameObject());
}
