#pragma once
// Follows a bone's pose as it stands after the IK (sampled by the weapon animation through
// ManualUpdate): each frame 80% of the way to the sampled position (per frame, not per second,
// on purpose: a soft lag) and exactly the sampled rotation. Until the first sample it stays put.
#include "engine/core/Component.h"
#include "game/player/IUpdateAfterIK.h"

class LinkPosition : public eng::Component, public IUpdateAfterIK {
    ENG_COMPONENT(LinkPosition, eng::Component)
public:
    static void Describe(eng::Schema<LinkPosition>& s);

    static constexpr float kFollow = 0.8f;

    // Settings
    eng::Ref<eng::Transform> _target;

    // State
    eng::Transform* _t = nullptr;
    eng::Vector3 _targetPos{0, 0, 0};
    eng::Quaternion _targetRot{0, 0, 0, 1};

    void ManualUpdate() override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    bool _sampled = false;
};
