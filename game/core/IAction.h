#pragma once
// Something that happens (a trigger fired, a popup accepted) that scene hooks follow through
// OnInvoke (readable and assignable whole).
#include "engine/core/Event.h"

class IAction {
public:
    virtual ~IAction() = default;
    virtual eng::Event<>& GetOnInvoke() = 0;
    virtual void SetOnInvoke(const eng::Event<>& e) = 0;
};
