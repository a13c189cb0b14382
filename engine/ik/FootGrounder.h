#pragma once
// Feet on uneven ground: rays under each foot raise or lower the foot effectors, and the pelvis
// drops to let the lower foot reach. Acts when its full-body solver solves.
#include "engine/ik/FullBodySolver.h"
#include "engine/ik/GroundQuery.h"

namespace eng {

class FootGrounder : public Component {
    ENG_COMPONENT(FootGrounder, Component)
public:
    static void Describe(Schema<FootGrounder>& s);

    // Settings
    Ref<FullBodySolver> ik;
    int layers = ~(1 << 2);   // everything but "Ignore Raycast"
    float weight = 1;
    float maxStep = 0.5f;     // highest step up or down a foot follows
    float heightOffset = 0;   // extra height of the feet above the hit
    float footSpeed = 10;     // per second, how fast foot heights follow the ground (0: at once)
    float pelvisSpeed = 5;    // per second, the same for the pelvis

    // Run-time state
    float LeftFootHeight() const { return _left; }
    float RightFootHeight() const { return _right; }
    float PelvisHeight() const { return _pelvis; }
    // A query of this grounder only (tests, special grounds).
    GroundQuery query;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Modify();
    float Probe(const Vector3& foot, const Vector3& rootPos, const Vector3& up) const;
    Ref<FullBodySolver> _hooked;
    float _left = 0, _right = 0, _pelvis = 0;
    bool _first = true;
};

}  // namespace eng
