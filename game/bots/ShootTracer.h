#pragma once
// A pooled bullet tracer of the bots' guns: flies from where it was taken to its end point in
// 1/20 s whatever the distance, overshoots by 3 units and goes back to the pool; it goes back
// after 2 s in any case. Its line is a streak trailing behind the head, never reaching back past
// the start.
#include "engine/core/Component.h"
#include "engine/render/LineRenderer.h"

class ShootTracer : public eng::Component {
    ENG_COMPONENT(ShootTracer, eng::Component)
public:
    static void Describe(eng::Schema<ShootTracer>& s);
    static constexpr float kSpeed = 20;      // paths per second
    static constexpr float kOvershoot = 3;   // units past the end point
    static constexpr float kLifeTime = 2;    // seconds at most

    void Init(eng::Vector3 target);
    // The pool's take and return.
    void OnSpawn();
    void OnDespawn();

    eng::Vector3 Target() const { return _target; }
    float PathLength() const { return _pathLength; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void DrawStreak();

    // Settings
    eng::Ref<eng::LineRenderer> _lineRenderer;
    float _trailTime = 0.015f;  // seconds of flight the streak spans
    // State
    eng::Vector3 _direction{0, 0, 0};
    eng::Vector3 _target{0, 0, 0};
    float _pathLength = 0;
    eng::Transform* _t = nullptr;
};
