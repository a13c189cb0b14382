#pragma once
// The build cursor: eases toward the aim point each frame (25 x the frame time of the remaining
// distance, at most all of it), optionally onto a grid whose cells round halves to even.
#include "engine/core/Component.h"
#include "game/building/BuildingAimTarget.h"

class BuildingPivot : public eng::Component {
    ENG_COMPONENT(BuildingPivot, eng::Component)
public:
    static void Describe(eng::Schema<BuildingPivot>& s);
    static constexpr float kFollowRate = 25.0f;

    // Settings
    eng::Ref<BuildingAimTarget> AimTarget;  // found in the scene when not set
    float _gridSize = 1.0f;

    bool GridEnabled() const { return _gridEnabled; }
    void GridActivate();
    // Where the cursor heads for an aim point.
    eng::Vector3 TargetPoint(eng::Vector3 aim) const;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    bool _gridEnabled = false;
};
