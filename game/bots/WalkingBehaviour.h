#pragma once
// An ambient walker: wanders between given points on its path-finding agent, picking a new one on
// arrival, its walk blend following its speed. One walker in five runs, for its whole life.
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/navigation/NavMeshAgent.h"

class WalkingBehaviour : public eng::Component {
    ENG_COMPONENT(WalkingBehaviour, eng::Component)
public:
    static void Describe(eng::Schema<WalkingBehaviour>& s);

    void SetNextPathTarget();
    float WalkBlend() const { return _walkBlend; }

    bool IsActive = true;  // stored for the scene's use; the walker itself does not read it

    // Settings
    eng::Ref<eng::Animator> _animator;
    std::string _walkParameter = "Movement";  // the walk blend's parameter: the speed ratio
    float _maxSpeed = 3.5f;
    float _walkSpeed = 1.5f;
    std::vector<eng::Ref<eng::Transform>> _possibleTargets;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    static constexpr float kRunnerShare = 0.2f;
    static constexpr float kBlendTime = 0.2f;

    // State
    eng::Ref<eng::Transform> _t;
    eng::Ref<eng::NavMeshAgent> ai;
    float _walkBlend = 0;
};
