/*
 * Puts the player on the turret when a collider carrying a CharacterPuppet enters. OnTriggerEnter
 * acts only while the countdown that OnFrame drains is at zero or below, then refills it and turns
 * the mounting mode on.
 */
#include "game/arsenal/TurretTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/arsenal/Turret.h"
#include "game/arsenal/TurretMode.h"
#include "game/core/damage/Health.h"
#include "game/player/CharacterPuppet.h"

void TurretTrigger::Describe(eng::Schema<TurretTrigger>& s) {
    s.Field("_turret", &TurretTrigger::_turret, "the turret this seat belongs to")
        .Field("_turretMode", &TurretTrigger::_turretMode, "its mounting component")
        .Field("_waitTime", &TurretTrigger::_waitTime, "seconds until the seat takes the player");
}

void TurretTrigger::OnFrame() {
    Turret* turret = _turret.Get();
    if (turret && turret->isActivated()) return;
    if (_waitTime > 0) _waitTime -= eng::Time::DeltaTime();
}

void TurretTrigger::OnTriggerEnter(eng::Collider& other) {
    if (_waitTime > 0) return;
    CharacterPuppet* mover = other.gameObject().GetComponent<CharacterPuppet>();
    if (!mover) return;
    // A dead body carried in by its ragdoll does not take the seat.
    if (Health* h = mover->GetComponentInParent<Health>(); h && h->IsDead) return;
    TurretMode* mode = _turretMode.Get();
    if (!mode) return;
    // Refilled on mounting, yet the second is spent only after the player leaves, because OnFrame
    // skips the countdown while the turret is activated.
    _waitTime = kRearm;
    mode->TurnOn();
}
