/*
 * Links the OnDamaged event of a Health to a feedback player. The handler is added on enable and
 * removed on disable, so hits taken while disabled play nothing, and re-enabling does not stack a
 * second subscription.
 */
#include "game/core/damage/OnTakeDamagePlayer.h"

void OnTakeDamagePlayer::Describe(eng::Schema<OnTakeDamagePlayer>& s) {
    s.Field("_health", &OnTakeDamagePlayer::_health, "the health followed")
        .Field("_player", &OnTakeDamagePlayer::_player, "the feedback played")
        .Op("Play", &OnTakeDamagePlayer::Play);
}

void OnTakeDamagePlayer::OnEnable() {
    if (Health* h = _health.Get()) h->OnDamaged.Add(this, &OnTakeDamagePlayer::Play);
}

void OnTakeDamagePlayer::OnDisable() {
    if (Health* h = _health.Get()) h->OnDamaged.Remove(this, &OnTakeDamagePlayer::Play);
}

void OnTakeDamagePlayer::Play() {
    if (eng::FeedbackPlayer* p = _player.Get()) p->Play();
}
