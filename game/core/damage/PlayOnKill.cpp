/*
 * Plays a feedback whenever the followed Health raises OnDeath, while the component is enabled.
 * OnFastDeath is not listened to, so that event alone plays nothing here.
 */
#include "game/core/damage/PlayOnKill.h"

void PlayOnKill::Describe(eng::Schema<PlayOnKill>& s) {
    s.Field("_health", &PlayOnKill::_health, "the health followed")
        .Field("_player", &PlayOnKill::_player, "the feedback played")
        .Op("Play", &PlayOnKill::Play);
}

void PlayOnKill::OnEnable() {
    if (Health* h = _health.Get()) h->OnDeath.Add(this, &PlayOnKill::Play);
}

void PlayOnKill::OnDisable() {
    if (Health* h = _health.Get()) h->OnDeath.Remove(this, &PlayOnKill::Play);
}

void PlayOnKill::Play() {
    if (eng::FeedbackPlayer* p = _player.Get()) p->Play();
}
