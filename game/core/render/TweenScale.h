#pragma once
// A pop-in: the object appears at a fraction of its size and grows back to it.
// Its x scale is taken as the size on every axis.
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

class TweenScale : public eng::Component {
    ENG_COMPONENT(TweenScale, eng::Component)
public:
    static void Describe(eng::Schema<TweenScale>& s);

    // Settings
    float _duration = 0.5f;
    eng::Ease _ease = eng::Ease::OutQuad;
    float _startScale = 0.1f;
    eng::Vector3 _targetOffset{0, 0, 0};  // not read

    // Run-time state
    float _mainScale = 1;

protected:
    void OnCreate() override;
};
