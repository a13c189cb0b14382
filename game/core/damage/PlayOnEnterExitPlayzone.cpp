/*
 * Maps a zone detector's exit event to playing a feedback and its enter event to resetting it.
 * Both subscriptions are made and dropped together, so a disabled component reacts to neither
 * crossing. Without a detector, CallPlayer and ResetPlayer can still be invoked as operations.
 */
#include "game/core/damage/PlayOnEnterExitPlayzone.h"

void PlayOnEnterExitPlayzone::Describe(eng::Schema<PlayOnEnterExitPlayzone>& s) {
    s.Field("_zoneDetector", &PlayOnEnterExitPlayzone::_zoneDetector, "the detector followed (optional)")
        .Field("_player", &PlayOnEnterExitPlayzone::_player, "the warning feedback")
        .Op("CallPlayer", &PlayOnEnterExitPlayzone::CallPlayer)
        .Op("ResetPlayer", &PlayOnEnterExitPlayzone::ResetPlayer);
}

void PlayOnEnterExitPlayzone::OnEnable() {
    if (AvailableZoneDetector* d = _zoneDetector.Get()) {
        d->OnExitPlayzone.Add(this, &PlayOnEnterExitPlayzone::CallPlayer);
        d->OnEnterPlayzone.Add(this, &PlayOnEnterExitPlayzone::ResetPlayer);
    }
}

void PlayOnEnterExitPlayzone::OnDisable() {
    if (AvailableZoneDetector* d = _zoneDetector.Get()) {
        d->OnExitPlayzone.Remove(this, &PlayOnEnterExitPlayzone::CallPlayer);
        d->OnEnterPlayzone.Remove(this, &PlayOnEnterExitPlayzone::ResetPlayer);
    }
}

void PlayOnEnterExitPlayzone::CallPlayer() {
    if (eng::FeedbackPlayer* p = _player.Get()) p->Play();
}

void PlayOnEnterExitPlayzone::ResetPlayer() {
    // Only Reset is called here, with no separate Stop as in PlayOnActivate.
    if (eng::FeedbackPlayer* p = _player.Get()) p->Reset();
}
