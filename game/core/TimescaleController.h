#pragma once
// The time-scale override stack: slow-motion effects each add their scale and remove it again;
// the smallest one held is the engine's time scale, and 1 once none is left.
// Static operations do nothing while no controller is registered (before the game scene).
#include <vector>

#include "engine/core/Component.h"

class TimescaleController : public eng::Component {
    ENG_COMPONENT(TimescaleController, eng::Component)
public:
    static eng::Ref<TimescaleController> Instance;

    static void AddOverrideS(float value);
    static void RemoveOverrideS(float value);
    void RemoveOverride(float value);
    // Inserts keeping the list from largest to smallest; true when it became the smallest.
    bool InsertToListAndCheckLess(float value);

    const std::vector<float>& Overrides() const { return _overridesList; }

protected:
    void OnCreate() override;

private:
    std::vector<float> _overridesList;
};
