/*
 * Firing plays the press effect if one is set, then flips the global freeze; no state is kept
 * here.
 */
#include "game/arsenal/TimeGun.h"

#include "game/core/GlobalFreezer.h"

void TimeGun::Describe(eng::Schema<TimeGun>& s) {
    s.Field("_onHitPlayer", &TimeGun::_onHitPlayer, "effect played at each press");
}

void TimeGun::HitStart() {
    if (eng::FeedbackPlayer* f = _onHitPlayer.Get()) f->Play();
    GlobalFreezer::ToggleFreeze();
}
