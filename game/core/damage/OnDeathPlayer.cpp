/*
 * Turns two Health events into one feedback, with the pause step switched to suit the kind of
 * death before playback starts. Both handlers share the same player, so whichever runs first
 * decides the form heard.
 */
#include "game/core/damage/OnDeathPlayer.h"

#include "engine/core/Log.h"

void OnDeathPlayer::Describe(eng::Schema<OnDeathPlayer>& s) {
    s.Field("_health", &OnDeathPlayer::_health, "the health followed")
        .Field("_player", &OnDeathPlayer::_player, "the death feedback")
        .Field("_skipablePause", &OnDeathPlayer::_skipablePause, "index of the pause step a kill skips; -1 for none")
        .Op("Play", &OnDeathPlayer::Play)
        .Op("FastPlay", &OnDeathPlayer::FastPlay);
}

void OnDeathPlayer::OnEnable() {
    if (Health* h = _health.Get()) {
        h->OnDeath.Add(this, &OnDeathPlayer::Play);
        h->OnFastDeath.Add(this, &OnDeathPlayer::FastPlay);
    }
}

void OnDeathPlayer::OnDisable() {
    if (Health* h = _health.Get()) {
        h->OnDeath.Remove(this, &OnDeathPlayer::Play);
        h->OnFastDeath.Remove(this, &OnDeathPlayer::FastPlay);
    }
}

void OnDeathPlayer::FastPlay() {
    eng::FeedbackPlayer* p = _player.Get();
    if (!p) return;
    // The step stays disabled after this playback, which is why Play has to enable it again.
    if (_skipablePause >= 0) p->SetStepEnabled(_skipablePause, false);
    p->Play();
}

void OnDeathPlayer::Play() {
    eng::Log::Info("OnDeathPlayer");
    eng::FeedbackPlayer* p = _player.Get();
    // The playing check comes before the step is touched, so a fast death under way keeps its
    // pause skipped.
    if (!p || p->IsPlaying()) return;
    if (_skipablePause >= 0) p->SetStepEnabled(_skipablePause, true);
    p->Play();
}
