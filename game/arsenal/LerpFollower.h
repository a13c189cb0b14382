#pragma once
// Smooths an aim point: each frame it moves a fifth of the way toward its target.
#include "engine/core/Component.h"

class LerpFollower : public eng::Component {
    ENG_COMPONENT(LerpFollower, eng::Component)
public:
    static void Describe(eng::Schema<LerpFollower>& s);
    static constexpr float kShare = 0.2f;

    eng::Ref<eng::Transform> Target;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    eng::Ref<eng::Transform> _t;
};
