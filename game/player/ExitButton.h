#pragma once
// The on-screen button that leaves a vehicle (its press is an on-screen control bound to
// TurretCancel). The latest created is Instance; it starts hidden and the Titan shows it while
// it is ridden and not in the air.
#include "engine/core/Component.h"

class ExitButton : public eng::Component {
    ENG_COMPONENT(ExitButton, eng::Component)
public:
    static void Describe(eng::Schema<ExitButton>&) {}

    static inline eng::Ref<ExitButton> Instance;

    static void SetEnabled(bool flag);
    static bool IsShown();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
