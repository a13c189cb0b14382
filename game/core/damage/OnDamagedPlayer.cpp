/*
 * Every OnDamaged event leads straight to Play. Subscribing at creation and unsubscribing at
 * destruction means disabling the component does not silence it, and an unset health or player is
 * simply skipped.
 */
#include "game/core/damage/OnDamagedPlayer.h"

void OnDamagedPlayer::Describe(eng::Schema<OnDamagedPlayer>& s) {
    s.Field("_health", &OnDamagedPlayer::_health, "the health followed")
        .Field("_player", &OnDamagedPlayer::_player, "the feedback played")
        .Op("Play", &OnDamagedPlayer::Play);
}

void OnDamagedPlayer::OnCreate() {
    if (Health* h = _health.Get()) h->OnDamaged.Add(this, &OnDamagedPlayer::Play);
}

void OnDamagedPlayer::OnDestroy() {
    if (Health* h = _health.Get()) h->OnDamaged.Remove(this, &OnDamagedPlayer::Play);
}

void OnDamagedPlayer::Play() {
    if (eng::FeedbackPlayer* p = _player.Get()) p->Play();
}
