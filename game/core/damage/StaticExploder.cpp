/*
 * Runs a blast in two passes over a storage set picked by nesting depth. The first pass walks the
 * overlapped colliders, pushes bodies that have no Health and gathers damage and impulses per
 * Health; the second applies the averaged pushes and then the damage. The three public entry
 * points differ only in the variant and arguments they hand to Blast. The static depth and sets
 * are shared without locking, so blasts must run on one thread.
 */
#include "game/core/damage/StaticExploder.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/bots/BotBehaviour.h"
#include "game/core/damage/Health.h"

bool StaticExploder::IsInited = false;
int StaticExploder::_depth = 0;

std::vector<std::unique_ptr<StaticExploder::Storage>>& StaticExploder::Sets() {
    // Built on first use, so it does not depend on the order in which other statics are
    // initialised.
    static std::vector<std::unique_ptr<Storage>> sets;
    return sets;
}

// Only ever grows the list: asking for fewer sets than exist changes nothing. Each set is a
// separate heap object, so a reference held by an outer blast stays valid even if the vector
// reallocates.
void StaticExploder::Prepare(int sets) {
    auto& all = Sets();
    if (all.capacity() < 16) all.reserve(16);
    while (static_cast<int>(all.size()) < sets) all.push_back(std::make_unique<Storage>());
}

StaticExploder::Storage* StaticExploder::Current() {
    // Depth counts from 1 while a blast runs, so depth 1 uses set 0 and depth 2 uses set 1.
    if (_depth <= 0) return nullptr;
    return Sets()[static_cast<size_t>(_depth - 1)].get();
}

// With damage 100 and radius 10, distance 0 gives 100, distance 10 gives 50, and distance 20 or
// more gives 0.
int StaticExploder::FalloffDamage(float damage, float distance, float radius) {
    // With no radius there is nothing to divide by, so the damage passes undiminished.
    if (radius <= 0) return static_cast<int>(std::trunc(damage));
    const double d = static_cast<double>(damage) * (radius - 0.5 * distance) / radius;
    if (d <= 0) return 0;
    // Converting a double beyond the int range is undefined, so the result is capped at the
    // largest int.
    if (d >= 2147483647.0) return 2147483647;
    return static_cast<int>(d);
}

// Returns an index into the current set, or -1 when the Health is not recorded or no blast is
// running. The search is linear over at most 50 entries.
int StaticExploder::GetCashedHealth(Health* health) {
    Storage* s = Current();
    if (!s) return -1;
    for (int i = 0; i < s->healthCount; ++i)
        if (s->healths[static_cast<size_t>(i)].health == health) return i;
    return -1;
}

bool StaticExploder::CheckBody(eng::Rigidbody* body) {
    Storage* s = Current();
    if (!s) return false;
    for (int i = 0; i < s->bodyCount; ++i)
        if (s->bodies[static_cast<size_t>(i)] == body) return true;
    return false;
}

// Records damage for a collider without a body. Several colliders of one Health do not add up:
// hits worth 40 and 70 leave 70.
void StaticExploder::ProcessHealth(Health* health, float distance, float damage, float radius) {
    Storage* s = Current();
    if (!s || !health) return;
    const int dmg = FalloffDamage(damage, distance, radius);
    if (int i = GetCashedHealth(health); i >= 0) {
        HealthEntry& e = s->healths[static_cast<size_t>(i)];
        if (dmg > e.damage) e.damage = dmg;
        return;
    }
    if (s->healthCount >= kMaxHealths) return;
    HealthEntry& e = s->healths[static_cast<size_t>(s->healthCount++)];
    e.health = health;
    e.damage = dmg;
    e.impulse = eng::Vec3Zero;
    // A count of 0 means no push; a body of the same Health found later can still join this entry.
    e.count = 0;
}

// Merges damage as ProcessHealth does and also sums the impulses. The count rises once per
// distinct body, because Blast later divides the sum by it.
void StaticExploder::ProcessHealthImpulse(Health* health, float distance, eng::Vector3 impulse, eng::Rigidbody* body,
                                          float damage, float radius) {
    Storage* s = Current();
    if (!s || !health) return;
    const int dmg = FalloffDamage(damage, distance, radius);
    if (int i = GetCashedHealth(health); i >= 0) {
        HealthEntry& e = s->healths[static_cast<size_t>(i)];
        if (dmg > e.damage) e.damage = dmg;
        for (int b = 0; b < e.count; ++b)
            if (e.bodies[static_cast<size_t>(b)] == body) {
                // A repeated body adds to the sum without raising the count.
                e.impulse += impulse;
                return;
            }
        if (e.count < kMaxBodiesPerHealth) {
            e.impulse += impulse;
            e.bodies[static_cast<size_t>(e.count++)] = body;
        } else if (body) {
            // No room to store it: it flies with its own push and stays out of the average.
            body->AddForce(impulse, eng::ForceMode::Impulse);
        }
        return;
    }
    if (s->healthCount >= kMaxHealths) {
        // With the table full the body is still pushed, but its Health gets no entry and so no
        // damage from this blast.
        if (body) body->AddForce(impulse, eng::ForceMode::Impulse);
        return;
    }
    HealthEntry& e = s->healths[static_cast<size_t>(s->healthCount++)];
    e.health = health;
    e.damage = dmg;
    e.impulse = impulse;
    e.bodies[0] = body;
    e.count = 1;
}

void StaticExploder::ExplodeInPostiton(eng::Vector3 point, float radius, int layerMask, float impulse, int damage) {
    Blast(Variant::Radial, point, radius, layerMask, impulse, eng::Vec3Zero, damage, nullptr);
}

void StaticExploder::ExplodeInPostitonNoFalloff(eng::Vector3 point, float radius, int layerMask, eng::Vector3 impulse,
                                                int damage) {
    Blast(Variant::Fixed, point, radius, layerMask, 0, impulse, damage, nullptr);
}

void StaticExploder::ExplodeInPostitonWithOwner(eng::Vector3 point, float radius, int layerMask, float impulse,
                                                int damage, Health* owner) {
    Blast(Variant::Owner, point, radius, layerMask, impulse, eng::Vec3Zero, damage, owner);
}

void StaticExploder::Blast(Variant v, eng::Vector3 point, float radius, int layerMask, float impulse,
                           eng::Vector3 fixedImpulse, int damage, Health* owner) {
    // Makes sure a set exists for this level before it is indexed; at depth 0 that is one set.
    Prepare(_depth + 1);
    IsInited = true;
    Storage& s = *Sets()[static_cast<size_t>(_depth)];
    // Raised before the scan, because CheckBody and the Process methods find their set through the
    // depth.
    ++_depth;
    s.bodyCount = 0;
    s.healthCount = 0;
    const float dmg = static_cast<float>(damage);
    const int found = eng::Physics::OverlapSphere(point, radius, s.colliders.data(), kMaxColliders, layerMask);
    for (int c = 0; c < found; ++c) {
        eng::Collider* col = s.colliders[static_cast<size_t>(c)];
        if (!eng::IsAlive(col)) continue;
        eng::Rigidbody* body = col->AttachedRigidbody();
        if (!body) {
            // Static colliders can only pass on damage, measured to the collider's own transform
            // position.
            if (Health* h = col->GetComponentInParent<Health>())
                ProcessHealth(h, eng::Distance(point, col->transform().Position()), dmg, radius);
            continue;
        }
        // A body with several colliders is handled once, so it is neither pushed nor counted
        // twice.
        if (CheckBody(body) || s.bodyCount >= kMaxBodies) continue;
        s.bodies[static_cast<size_t>(s.bodyCount++)] = body;
        if (v != Variant::Owner)
            if (BotBehaviour* bot = body->GetComponentInParent<BotBehaviour>()) bot->Explode(point);
        const eng::Vector3 at = body->transform().Position();
        eng::Vector3 push = fixedImpulse;
        if (v != Variant::Fixed) {
            const eng::Vector3 to = at - point;
            // A body within about 0.00001 units of the centre has no usable direction, so it gets
            // no push while its damage stays near full.
            push = eng::SqrMagnitude(to) < 1e-10f ? eng::Vec3Zero : eng::Normalized(to) * impulse;
        }
        if (Health* h = body->GetComponentInParent<Health>())
            ProcessHealthImpulse(h, eng::Distance(point, at), push, body, dmg, radius);
        else
            body->AddForce(push, eng::ForceMode::Impulse);
    }
    // One entry finished (pushes, then damage) before the next; a blast started from a damage
    // step takes the next storage set, so this one is left as it was.
    for (int i = 0; i < s.healthCount; ++i) {
        HealthEntry& e = s.healths[static_cast<size_t>(i)];
        // Skips entries without bodies, which also avoids dividing by zero, and pushes that cancel
        // out.
        if (eng::SqrMagnitude(e.impulse) >= 1e-10f && e.count > 0) {
            // Pushes of (10, 0, 0) and (0, 0, 10) on two bodies become (5, 0, 5) on each.
            const eng::Vector3 average = e.impulse / static_cast<float>(e.count);
            for (int b = 0; b < e.count; ++b)
                if (eng::Rigidbody* body = e.bodies[static_cast<size_t>(b)]; eng::IsAlive(body))
                    body->AddForce(average, eng::ForceMode::Impulse);
        }
        // Checked anew for each entry, since damage dealt to an earlier one may have destroyed
        // this Health.
        if (!eng::IsAlive(e.health)) continue;
        // The source is set first, so it is in place when the damage is applied.
        if (v == Variant::Owner) e.health->SetDamageSourceHealth(owner);
        e.health->ApplyDamage(e.damage);
    }
    // Lowered only after all damage is dealt; until then a nested blast must not take this set.
    --_depth;
}
