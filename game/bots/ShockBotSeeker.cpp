/*
 * Turns a sphere query into enter and stay events and starts fights from them. Each physics step
 * compares the colliders found with those kept in _inside from the step before: a new one goes to
 * Enter, a known one to Stay, and then _inside is rebuilt. Stay does nothing unless
 * RecheckTriggers has raised the flag, in which case humanoid bots are treated as on entry.
 */
#include "game/bots/ShockBotSeeker.h"

#include <algorithm>

#include "engine/physics/Physics.h"

#include "game/bots/BotAggression.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotHitRigidbody.h"
#include "game/bots/FollowerBotBehaviour.h"
#include "game/bots/FollowerHitRigidbody.h"
#include "game/bots/ShockBotBase.h"

void ShockBotSeeker::Describe(eng::Schema<ShockBotSeeker>& s) {
    s.Field("_health", &ShockBotSeeker::_health, "the shock bot's own health")
        .Field("_behaviour", &ShockBotSeeker::_behaviour, "the shock bot")
        .Field("_collider", &ShockBotSeeker::_collider, "sphere (kept off) whose scaled radius is the reach")
        .Field("_seekMask", &ShockBotSeeker::_seekMask, "layers of the bodies it looks for")
        .Op("RecheckTriggers", &ShockBotSeeker::RecheckTriggers)
        .Op("StopRecheck", &ShockBotSeeker::StopRecheck);
}

// Returns whether the collider belongs to a humanoid bot, not whether a fight began, so Enter does
// not go on to try it as a follower when the shock bot is dead.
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

// The largest axis by size counts, whatever its sign: radius 2 at scale (1, -3, 2) reaches 6.
// Without a sphere the result is 0, which makes the physics step return at once.
float ShockBotSeeker::Radius() const {
    const auto* sphere = dynamic_cast<const eng::SphereCollider*>(_collider.Get());
    if (!sphere) return 0;
    const eng::Vector3 s = sphere->transform().LossyScale();
    return sphere->Radius() * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

// With the list emptied, bodies still in the sphere count as entering once the seeker runs again.
void ShockBotSeeker::OnDisable() {
    for (auto& r : _inside) r = nullptr;
    _insideCount = 0;
}

// Enter for bodies new since the last step, stay for the others; the list is kept in place.
void ShockBotSeeker::OnPhysicsStep() {
    const float radius = Radius();
    if (radius <= 0) return;
    const eng::Vector3 center = transform().Position();
    const int n = eng::Physics::OverlapSphere(center, radius, _found.data(), kMaxInside, _seekMask,
                                              eng::QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        eng::Collider* c = _found[static_cast<size_t>(i)];
        // A reaction to an earlier collider in this loop may have destroyed this one.
        if (!eng::IsAlive(c)) continue;
        // The contact query reports bodies near the sphere too; only those really inside count.
        if (eng::Distance(c->ClosestPoint(center), center) > radius) {
            // Clearing the slot keeps the body out of the rebuilt list, so it enters anew once it
            // is really inside.
            _found[static_cast<size_t>(i)] = nullptr;
            continue;
        }
        bool known = false;
        for (int k = 0; k < _insideCount && !known; ++k) known = _inside[static_cast<size_t>(k)].Get() == c;
        if (known) Stay(*c);
        else Enter(*c);
    }
    // What a reaction destroyed reads as missing through the handles, never as a stale pointer.
    _insideCount = 0;
    for (int i = 0; i < n; ++i)
        if (_found[static_cast<size_t>(i)] && eng::IsAlive(_found[static_cast<size_t>(i)])) _inside[static_cast<size_t>(_insideCount++)] = _found[static_cast<size_t>(i)];
}

void ShockBotSeeker::Enter(eng::Collider& other) {
    if (Humanoid(other)) return;
    if (FollowerHitRigidbody* f = other.GetComponent<FollowerHitRigidbody>()) {
        f->SetAgressionTarget(&transform());
        if (ShockBotBase* bot = _behaviour.Get())
            if (FollowerBotBehaviour* follower = f->Behaviour()) bot->SetTarget(&follower->transform());
    }
}

void ShockBotSeeker::Stay(eng::Collider& other) {
    if (!_recheckTrigger) return;
    Humanoid(other);
    // The check keeps later steps from queuing more calls, so the window closes about 0.1 s after
    // the first Stay that saw the flag.
    if (!IsInvoking("StopRecheck")) Invoke("StopRecheck", 0.1f);
}
