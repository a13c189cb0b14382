#include "game/bots/ShockBotSeeker.h"

#include "game/bots/BotAggression.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotHitRigidbody.h"
#include "game/bots/FollowerBotBehaviour.h"
#include "game/bots/FollowerHitRigidbody.h"
#include "game/bots/ShockBotBase.h"

void ShockBotSeeker::Describe(eng::Schema<ShockBotSeeker>& s) {
    s.Field("_health", &ShockBotSeeker::_health, "the shock bot's own health")
        .Field("_behaviour", &ShockBotSeeker::_behaviour, "the shock bot")
        .Field("_collider", &ShockBotSeeker::_collider, "the trigger")
        .Op("RecheckTriggers", &ShockBotSeeker::RecheckTriggers)
        .Op("StopRecheck", &ShockBotSeeker::StopRecheck);
}

bool ShockBotSeeker::Humanoid(eng::Collider& other) {
    BotHitRigidbody* hit = other.GetComponent<BotHitRigidbody>();
    if (!hit) return false;
    ShockBotBase* self = _behaviour.Get();
    if (self && self->IsDeath()) return true;  // a dead shock bot picks no more fights
    Health* own = _health.Get();
    BotHealth* theirs = hit->Health();
    if (BotAggression* agg = hit->Agression(); agg && own) agg->SetTarget(&own->transform());
    if (self && theirs) self->SetTarget(&theirs->transform(), theirs);
    return true;
}

void ShockBotSeeker::OnTriggerEnter(eng::Collider& other) {
    if (Humanoid(other)) return;
    if (FollowerHitRigidbody* f = other.GetComponent<FollowerHitRigidbody>()) {
        f->SetAgressionTarget(&transform());
        if (ShockBotBase* bot = _behaviour.Get())
            if (FollowerBotBehaviour* follower = f->Behaviour()) bot->SetTarget(&follower->transform());
    }
}

void ShockBotSeeker::OnTriggerStay(eng::Collider& other) {
    if (!_recheckTrigger) return;
    Humanoid(other);
    if (!IsInvoking("StopRecheck")) Invoke("StopRecheck", 0.1f);
}
