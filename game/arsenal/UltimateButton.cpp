/*
 * Switches its own object on and off with the ultimate events. The subscriptions last from
 * OnCreate to OnDestroy, not from enable to disable, since a hidden button must still hear
 * OnUltimateSet to come back.
 */
#include "game/arsenal/UltimateButton.h"

#include "engine/core/GameObject.h"
#include "game/titan/UltimateControllerAbstract.h"

void UltimateButton::Show() { gameObject().SetActive(true); }

void UltimateButton::Hide() { gameObject().SetActive(false); }

void UltimateButton::OnCreate() {
    UltimateControllerAbstract::OnUltimateSet.Add(this, &UltimateButton::Show);
    UltimateControllerAbstract::OnUltimateRemove.Add(this, &UltimateButton::Hide);
    if (!UltimateControllerAbstract::Ultimate) Hide();
}

void UltimateButton::OnEnable() {
    if (!UltimateControllerAbstract::Ultimate) Hide();
}

void UltimateButton::OnDestroy() {
    UltimateControllerAbstract::OnUltimateSet.Remove(this, &UltimateButton::Show);
    UltimateControllerAbstract::OnUltimateRemove.Remove(this, &UltimateButton::Hide);
}
