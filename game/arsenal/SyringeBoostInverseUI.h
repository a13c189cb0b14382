#pragma once
// The size card's direction: plus to grow, minus to shrink.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class SyringeBoostInverseUI : public eng::Component {
    ENG_COMPONENT(SyringeBoostInverseUI, eng::Component)
public:
    static void Describe(eng::Schema<SyringeBoostInverseUI>& s);

    // Settings
    eng::Ref<eng::GameObject> _plus;
    eng::Ref<eng::GameObject> _minus;

    void SetInverse(int value);
};
