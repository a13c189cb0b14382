#pragma once
// The slot of the game's one current ultimate and its two notifications. Only the slot is here
// so far: the ultimates and the controllers that play them are not built yet.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class UltimateControllerAbstract : public eng::Component {
    ENG_COMPONENT(UltimateControllerAbstract, eng::Component)
public:
    static void Describe(eng::Schema<UltimateControllerAbstract>&) {}

    // The current ultimate, or none.
    static inline eng::Ref<eng::Component> Ultimate;
    static inline eng::Event<> OnUltimateSet;
    static inline eng::Event<> OnUltimateRemove;

    static void SetUltimate(eng::Component* ultimate) {
        Ultimate = ultimate;
        OnUltimateSet.Raise();
    }
    // Clears the slot whichever ultimate is in it.
    static void RemoveUltimate() {
        Ultimate = nullptr;
        OnUltimateRemove.Raise();
    }
};
