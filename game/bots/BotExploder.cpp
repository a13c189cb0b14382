#include "game/bots/BotExploder.h"

#include "engine/core/World.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotLimiter.h"

void BotExploder::Describe(eng::Schema<BotExploder>& s) {
    s.Field("_treys", &BotExploder::_treys, "loose pieces: inactive children of the bot");
}

void BotExploder::OnCreate() { _botBehaviour = GetComponent<::BotBehaviour>(); }

namespace {
// The radial push as a velocity change, written as a velocity so it also holds for a piece whose
// body joins the simulation only at the next step (it was inactive until now).
void Fling(eng::Rigidbody& piece, float force, eng::Vector3 source, float radius, float upwards) {
    const eng::Vector3 at = piece.transform().Position();
    const float dist = eng::Distance(at, source);
    if (dist > radius) return;
    eng::Vector3 dir = eng::Normalized(at - (source - eng::Vec3Up * upwards));
    if (eng::SqrMagnitude(dir) == 0) dir = eng::Vec3Up;
    piece.SetVelocity(piece.Velocity() + dir * (force * (1 - dist / radius)));
}
}  // namespace

// A blast calls this once per limb in range: every call flings the pieces again, but the bot
// leaves the queue and is destroyed once.
void BotExploder::Explode(eng::Vector3 source) {
    for (auto& ref : _treys) {
        eng::Rigidbody* piece = ref.Get();
        if (!piece) continue;
        piece->gameObject().SetActive(true);
        piece->transform().SetParent(nullptr, true);
        Fling(*piece, 5, source, 6, 0.1f);
    }
    if (_exploded) return;
    _exploded = true;
    BotLimiter::RemoveBot(_botBehaviour.Get());
    eng::Destroy(&gameObject());
}
