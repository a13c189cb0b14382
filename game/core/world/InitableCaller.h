#pragma once
// Calls Init on its objects once, at creation, in order; those without IInitable are skipped.
#include <vector>

#include "engine/core/Component.h"

class InitableCaller : public eng::Component {
    ENG_COMPONENT(InitableCaller, eng::Component)
public:
    static void Describe(eng::Schema<InitableCaller>& s);

    // Settings: objects or components implementing IInitable.
    std::vector<eng::Ref<eng::Component>> _initables;

protected:
    void OnCreate() override;
};
