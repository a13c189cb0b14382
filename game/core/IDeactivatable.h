#pragma once
// The "off" half of the on/off contract between the player's body, the Titan and what follows them.
class IDeactivatable {
public:
    virtual ~IDeactivatable() = default;
    virtual void Deactivate() = 0;
};
