#pragma once
// A healing spot: while enabled it heals its target by a fixed amount every second, after a start
// delay. When destroyed it gives a last heal (or, with a negative setting, deals that damage).
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/damage/Health.h"

class HealingSphere : public eng::Component {
    ENG_COMPONENT(HealingSphere, eng::Component)
public:
    static void Describe(eng::Schema<HealingSphere>& s);

    // Settings
    eng::Ref<Health> _target;
    int _amountPerSec = 0;
    int _healOnDestroy = 0;
    float _startDelaySec = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::Routine HealEverySecond();
};
