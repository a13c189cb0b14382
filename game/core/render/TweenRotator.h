#pragma once
// Turns its object by a set of local angles over a time when played (a door, a spinning pickup
// given a looping scene event).
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

class TweenRotator : public eng::Component {
    ENG_COMPONENT(TweenRotator, eng::Component)
public:
    static void Describe(eng::Schema<TweenRotator>& s);

    // Settings
    eng::Vector3 _angle{0, 0, 0};  // degrees about the local axes
    float _duration = 1;
    float _delay = 0;
    eng::Ease _ease = eng::Ease::Linear;

    // Run-time state
    eng::Ref<eng::Transform> _t;

    void Play();

protected:
    void OnCreate() override { _t = &transform(); }
};
