#pragma once
// What a collision callback receives: the other collider and body, the relative velocity at
// impact, the total impulse of the step and the touching points (at most kMaxContacts).
#include <array>
#include <span>

#include "engine/core/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // points toward this collider, away from the other
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    static constexpr int kMaxContacts = 8;
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, or null for a static collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Vector3 relativeVelocity{0, 0, 0};  // other minus this, before the step resolved the contact
    Vector3 otherVelocity{0, 0, 0};     // the other body's own, before the step resolved the contact
    Vector3 impulse{0, 0, 0};           // total impulse this step applied to this collider's body
    std::array<ContactPoint, kMaxContacts> contacts{};
    int contactCount = 0;

    std::span<const ContactPoint> Contacts() const { return {contacts.data(), static_cast<size_t>(contactCount)}; }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
    Transform* transform() const;
};

}  // namespace eng
