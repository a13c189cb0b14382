#pragma once
// The one blast routine: finds what lies within a radius, breaks bots apart, pushes bodies,
// averages the push over the bodies of each damaged Health (a ragdoll flies as one piece) and
// deals damage falling off linearly to half at the rim. A blast can start another from inside
// its damage step (a barrel on delay 0 dies in it), so each blast in progress works on its own
// storage set; sets are made once and kept, so a blast allocates nothing after warm-up.
// Limits per blast: 50 colliders, 50 bodies, 50 Health entries with 15 bodies each.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Collider;
class Rigidbody;
}  // namespace eng
class Health;

class StaticExploder {
public:
    static constexpr int kMaxColliders = 50;
    static constexpr int kMaxBodies = 50;
    static constexpr int kMaxHealths = 50;
    static constexpr int kMaxBodiesPerHealth = 15;

    struct HealthEntry {
        Health* health = nullptr;
        int damage = 0;
        eng::Vector3 impulse{0, 0, 0};
        std::array<eng::Rigidbody*, kMaxBodiesPerHealth> bodies{};
        int count = 0;
    };

    // Whether the per-Health body lists have been prepared.
    static bool IsInited;
    // Makes storage sets ahead of the first blasts (one per nesting level).
    static void Prepare(int sets);
    static int PreparedSets() { return static_cast<int>(Sets().size()); }
    // Blasts in progress (nesting depth).
    static int Depth() { return _depth; }

    static void ExplodeInPostiton(eng::Vector3 point, float radius, int layerMask, float impulse, int damage);
    // Every body gets the one given impulse; damage still falls off.
    static void ExplodeInPostitonNoFalloff(eng::Vector3 point, float radius, int layerMask, eng::Vector3 impulse,
                                           int damage);
    // Leaves bots whole and credits the owner on every damaged Health.
    static void ExplodeInPostitonWithOwner(eng::Vector3 point, float radius, int layerMask, float impulse, int damage,
                                           Health* owner);

    // On the blast in progress (nothing happens outside a blast).
    static void ProcessHealth(Health* health, float distance, float damage, float radius);
    static void ProcessHealthImpulse(Health* health, float distance, eng::Vector3 impulse, eng::Rigidbody* body,
                                     float damage, float radius);
    static int GetCashedHealth(Health* health);
    static bool CheckBody(eng::Rigidbody* body);

    // damage × (radius − distance / 2) / radius, toward zero; never below 0 (a collider reaching
    // in from far away would otherwise heal).
    static int FalloffDamage(float damage, float distance, float radius);

private:
    enum class Variant { Radial, Fixed, Owner };
    struct Storage {
        std::array<eng::Collider*, kMaxColliders> colliders{};
        std::array<eng::Rigidbody*, kMaxBodies> bodies{};
        int bodyCount = 0;
        std::array<HealthEntry, kMaxHealths> healths{};
        int healthCount = 0;
    };
    static void Blast(Variant v, eng::Vector3 point, float radius, int layerMask, float impulse,
                      eng::Vector3 fixedImpulse, int damage, Health* owner);
    static std::vector<std::unique_ptr<Storage>>& Sets();
    static Storage* Current();
    static int _depth;
};
