#pragma once
// The "on" half of the contract by which the player's body, the Titan, ultimates, weapon
// controllers and effect hooks follow each other; pairs are set in the scenes. Followers listen
// to OnActivate (readable and assignable whole).
#include "engine/core/Event.h"

class IActivatable {
public:
    virtual ~IActivatable() = default;
    virtual void Activate() = 0;
    virtual eng::Event<>& GetOnActivate() = 0;
    virtual void SetOnActivate(const eng::Event<>& e) = 0;
};
