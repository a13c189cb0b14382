#pragma once
// The on-screen button that leaves a ridden machine; hidden until its rider turns it on. The
// latest button wins.
#include "engine/core/Component.h"

class ExitButton : public eng::Component {
    ENG_COMPONENT(ExitButton, eng::Component)
public:
    static void Describe(eng::Schema<ExitButton>&) {}

    static inline eng::Ref<ExitButton> Instance;

    static void SetEnabled(bool enabled);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
