#pragma once
// Deletes what sits under the aim point: E on the keyboard, or the delete button. Each deletable
// thing goes once, however many of its colliders touch the point.
#include <array>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

class BuildingPivot;

class BuildingDeleter : public eng::Component {
    ENG_COMPONENT(BuildingDeleter, eng::Component)
public:
    static void Describe(eng::Schema<BuildingDeleter>& s);
    static constexpr float kRadius = 0.1f;
    static constexpr int kMaxColliders = 64;

    void DeleteOverlappedBuilding();
    // Things the last delete removed.
    int LastDeleted() const { return _lastDeleted; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    eng::Ref<BuildingPivot> _pivot;
    int _lastDeleted = 0;
    bool _keyboard = true;  // the desktop always has one
    std::array<eng::Collider*, kMaxColliders> _hits{};
};
