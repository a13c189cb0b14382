/*
 * Shows, hides and queries the current button through static calls, which do nothing or return
 * false without one.
 */
#include "game/player/ExitButton.h"

#include "engine/core/GameObject.h"

void ExitButton::OnCreate() {
    Instance = this;
    gameObject().SetActive(false);
}

void ExitButton::OnDestroy() {
    // A newer button may hold Instance by now and must keep it.
    if (Instance.Get() == this) Instance = nullptr;
}

void ExitButton::SetEnabled(bool flag) {
    if (ExitButton* b = Instance.Get()) b->gameObject().SetActive(flag);
}

bool ExitButton::IsShown() {
    ExitButton* b = Instance.Get();
    return b && b->gameObject().ActiveSelf();
}
