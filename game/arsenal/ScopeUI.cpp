/*
 * Looks up the image on its own object once at creation, and holds the aim subscription only
 * between enable and disable, so the two calls must stay paired.
 */
#include "game/arsenal/ScopeUI.h"

#include "game/player/WeaponAnimationSystem.h"

void ScopeUI::Describe(eng::Schema<ScopeUI>& s) {
    s.Field("_noScopeSprite", &ScopeUI::_noScopeSprite, "sprite while not aiming")
        .Field("_inScopeSprite", &ScopeUI::_inScopeSprite, "sprite while aiming");
}

void ScopeUI::OnCreate() { _image = GetComponent<eng::ui::Image>(); }

void ScopeUI::OnEnable() { WeaponAnimationSystem::OnAimToggled.Add(this, &ScopeUI::AimToggled); }

void ScopeUI::OnDisable() { WeaponAnimationSystem::OnAimToggled.Remove(this, &ScopeUI::AimToggled); }

void ScopeUI::AimToggled(bool) {}
