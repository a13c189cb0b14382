#pragma once
// Both halves, with the notifications that followers listen to (readable and assignable whole).
#include "engine/core/Event.h"
#include "game/core/IActivatable.h"
#include "game/core/IDeactivatable.h"

class IActivatableDeactivatable : public IActivatable, public IDeactivatable {
public:
    virtual eng::Event<>& GetOnDeactivate() = 0;
    virtual void SetOnDeactivate(const eng::Event<>& e) = 0;
};
