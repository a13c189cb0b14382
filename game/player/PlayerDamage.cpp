/*
 * Swaps the body to the damaged material on each hit and lets a routine put the look back after
 * kFlashSeconds. The health's events drive it: damage starts a flash, death blocks new ones and a
 * reset allows them again.
 */
#include "game/player/PlayerDamage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void PlayerDamage::Describe(eng::Schema<PlayerDamage>& s) {
    s.Field("_health", &PlayerDamage::_health, "the player's health")
        .Field("_renderers", &PlayerDamage::_renderers, "body renderers; empty: the meshes under the health's object")
        .Field("_defaultMaterial", &PlayerDamage::_defaultMaterial, "worn after the flash; empty: the materials worn before")
        .Field("_damagedMaterial", &PlayerDamage::_damagedMaterial, "worn for the flash")
        .Field("_weaponHolder", &PlayerDamage::_weaponHolder, "meshes below it never flash")
        .Field("_disabled", &PlayerDamage::_disabled, "no flash (set from the death to the reset)");
}

void PlayerDamage::OnCreate() {
    if (!_health) _health = GetComponentInParent<Health>();
    if (!_health) eng::Log::Warning("PlayerDamage on '" + gameObject().Name() + "': no health to follow");
}

void PlayerDamage::OnEnable() {
    Health* h = _health.Get();
    // _following keeps the handlers from being added twice, which would run each of them twice per
    // event.
    if (!h || _following) return;
    h->OnDamaged.Add(this, &PlayerDamage::Damaged);
    h->OnDeath.Add(this, &PlayerDamage::Died);
    h->OnReset.Add(this, &PlayerDamage::WasReset);
    _following = true;
}

void PlayerDamage::OnDisable() {
    Health* h = _health.Get();
    if (h && _following) {
        h->OnDamaged.Remove(this, &PlayerDamage::Damaged);
        h->OnDeath.Remove(this, &PlayerDamage::Died);
        h->OnReset.Remove(this, &PlayerDamage::WasReset);
    }
    _following = false;
    // Deactivation stops the flash: its colour must not stay on.
    if (_swap.Swapped()) {
        if (_flash) StopRoutine(_flash);
        _flash = {};
        _swap.Restore(_defaultMaterial);
    }
}

// Repeats the disable step; when that has already run, _following is false and the handlers are
// not removed again.
void PlayerDamage::OnDestroy() { OnDisable(); }

void PlayerDamage::Damaged() {
    if (_disabled || !_damagedMaterial) return;
    // Otherwise the earlier routine would restore the materials partway through this flash.
    if (_flash) StopRoutine(_flash);
    // During a flash the body wears the damaged material, and saving then would record that as the
    // look to return to.
    if (!_swap.Swapped()) {
        Health* h = _health.Get();
        _swap.Collect(_renderers, h ? &h->transform() : nullptr, _weaponHolder.Get());
        _swap.Save();
    }
    _swap.Apply(_damagedMaterial);
    _flash = StartRoutine(Flash());
}

eng::Routine PlayerDamage::Flash() {
    // A flash still running at death ends within 0.2 s, well before PlayerDeath starts to dissolve
    // the body at 2.0 s.
    co_await eng::WaitSeconds{kFlashSeconds};
    _swap.Restore(_defaultMaterial);
    _flash = {};
}
