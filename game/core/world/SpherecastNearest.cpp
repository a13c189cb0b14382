/*
 * An overlap query fills a raw buffer, whose pointers are then moved into checked references.
 * Nearest ranks those by squared distance from the object's current position to each collider's
 * closest point.
 */
#include "game/core/world/SpherecastNearest.h"

#include "engine/physics/Collider.h"

void SpherecastNearest::Describe(eng::Schema<SpherecastNearest>& s) {
    s.Field("radius", &SpherecastNearest::radius, "metres around the object");
}

void SpherecastNearest::OnFrame() {
    _hitCount = eng::Physics::OverlapSphere(transform().Position(), radius, _colliders.data(), kCapacity);
    // Slots past the hit count are cleared: with 3 hits, slots 3 to 31 become null.
    for (int i = 0; i < kCapacity; ++i)
        _found[static_cast<size_t>(i)].Reset(i < _hitCount ? _colliders[static_cast<size_t>(i)] : nullptr);
}

eng::Collider* SpherecastNearest::Nearest() const {
    const eng::Vector3 centre = transform().Position();
    eng::Collider* best = nullptr;
    float bestSqr = 0;
    for (int i = 0; i < _hitCount; ++i) {
        // One destroyed since the query reads as gone.
        eng::Collider* c = _found[static_cast<size_t>(i)].Get();
        if (!c) continue;
        const float d = eng::SqrMagnitude(c->ClosestPoint(centre) - centre);
        // The null test lets the first live collider in whatever its distance; on a tie the
        // earlier one stays.
        if (!best || d < bestSqr) {
            best = c;
            bestSqr = d;
        }
    }
    return best;
}
