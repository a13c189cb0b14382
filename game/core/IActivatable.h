#pragma once
// The "on" half of the contract by which the player's body, the Titan, ultimates, weapon
// controllers and effect hooks follow each other; pairs are set in the scenes.
class IActivatable {
public:
    virtual ~IActivatable() = default;
    virtual void Activate() = 0;
};
