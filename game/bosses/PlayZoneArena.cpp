/*
 * Resets a boss arena when its play zone reports an exit: a dead boss is resurrected and the zone
 * closed, while a living boss leaves everything as it was.
 */
#include "game/bosses/PlayZoneArena.h"

#include "engine/core/GameObject.h"
#include "game/bosses/BigBossBehaviour.h"
#include "game/core/damage/Health.h"
#include "game/core/world/PlayZone.h"

void PlayZoneArena::Describe(eng::Schema<PlayZoneArena>& s) {
    s.Field("_bossHealth", &PlayZoneArena::_bossHealth, "the arena boss's health")
        .Field("_playZone", &PlayZoneArena::_playZone, "the arena's play zone")
        .Field("_isBossKilled", &PlayZoneArena::_isBossKilled, "stored only")
        .Op("ExitArena", &PlayZoneArena::ExitArena);
}

void PlayZoneArena::OnCreate() {
    if (PlayZone* z = _playZone.Get()) {
        z->OnExit.Add(this, &PlayZoneArena::ExitArena);
        // Kept apart from the setting, so destruction unsubscribes from the zone that was hooked
        // even if _playZone has since changed.
        _hooked = z;
    }
}

void PlayZoneArena::OnDestroy() {
    if (PlayZone* z = _hooked.Get()) z->OnExit.Remove(this, &PlayZoneArena::ExitArena);
}

void PlayZoneArena::ExitArena() {
    Health* h = _bossHealth.Get();
    if (!h || !h->IsDead) return;
    if (BigBossBehaviour* boss = h->GetComponent<BigBossBehaviour>()) boss->Resurrect();
    if (PlayZone* z = _playZone.Get()) z->Close();
}
