/*
 * Registers the newest button in a static handle through which SetEnabled shows or hides it;
 * without one the call does nothing.
 */
#include "game/arsenal/ExitButton.h"

#include "engine/core/GameObject.h"

void ExitButton::OnCreate() {
    Instance = this;
    gameObject().SetActive(false);
}

void ExitButton::OnDestroy() {
    // An older button destroyed late must not clear a newer one's registration.
    if (Instance.Get() == this) Instance = nullptr;
}

void ExitButton::SetEnabled(bool enabled) {
    if (ExitButton* b = Instance.Get()) b->gameObject().SetActive(enabled);
}
