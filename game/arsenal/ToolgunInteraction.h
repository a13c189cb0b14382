#pragma once
// Put on a body that should react when a grab gun catches it (a homing missile stops its flight);
// scene hooks follow OnInvoke like any other action.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/IAction.h"

class ToolgunInteraction : public eng::Component, public IAction {
    ENG_COMPONENT(ToolgunInteraction, eng::Component)
public:
    static void Describe(eng::Schema<ToolgunInteraction>& s);

    eng::Event<> OnInvoke;
    eng::Event<>& GetOnInvoke() override { return OnInvoke; }
    void SetOnInvoke(const eng::Event<>& e) override { OnInvoke = e; }

    void Interact() { OnInvoke.Raise(); }
};
