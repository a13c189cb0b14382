#pragma once
// Something the player uses by walking into its interaction trigger (a loot box).
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void Interact() = 0;
};
