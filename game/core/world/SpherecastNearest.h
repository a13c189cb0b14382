#pragma once
// Collects, each frame, up to 32 colliders within `radius` of its position, for the scene view and
// for whoever asks which of them is nearest.
#include <array>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

class SpherecastNearest : public eng::Component {
    ENG_COMPONENT(SpherecastNearest, eng::Component)
public:
    static void Describe(eng::Schema<SpherecastNearest>& s);

    static constexpr int kCapacity = 32;

    // Settings
    float radius = 1;

    // State
    std::array<eng::Collider*, kCapacity> _colliders{};  // the query's buffer, valid in its frame only
    std::array<eng::Ref<eng::Collider>, kCapacity> _found{};
    int _hitCount = 0;

    // The collected collider whose surface is nearest to the centre (this frame's), or none.
    eng::Collider* Nearest() const;
    int Count() const { return _hitCount; }

protected:
    void OnFrame() override;
    void OnDisable() override { _hitCount = 0; }
};
