#pragma once
// The on/off contract by which the player's body, the Titan, ultimates and weapon controllers
// follow each other; pairs are set in the scenes and cast at run time.
#include "engine/core/Event.h"

class IActivatable {
public:
    virtual ~IActivatable() = default;
    virtual void Activate() = 0;
};

class IDeactivatable {
public:
    virtual ~IDeactivatable() = default;
    virtual void Deactivate() = 0;
};

class IActivatableDeactivatable : public IActivatable, public IDeactivatable {
public:
    virtual eng::Event<>& GetOnActivate() = 0;
    virtual void SetOnActivate(const eng::Event<>& e) = 0;
    virtual eng::Event<>& GetOnDeactivate() = 0;
    virtual void SetOnDeactivate(const eng::Event<>& e) = 0;
};
