#include "game/bots/BotAggression.h"

#include "game/bots/BotStates.h"

void BotAggression::Describe(eng::Schema<BotAggression>& s) {
    s.Field("AdditiveDamage", &BotAggression::AdditiveDamage, "damage multiplier of the bot's shots");
}

void BotAggression::OnCreate() { _states = GetComponent<BotStates>(); }

void BotAggression::SetTarget(eng::Transform* target) {
    Target = target;
    _preparing = false;
    if (BotStates* states = _states.Get()) states->Stop(States::Aggressive);
}

void BotAggression::PrepareToShoot() { _preparing = true; }
