/*
 * Plays a feedback on the OnReset event of a Health. Anything that raises OnReset triggers it,
 * with no check that a death came before; disabling removes the handler.
 */
#include "game/core/damage/PlayOnResurrect.h"

void PlayOnResurrect::Describe(eng::Schema<PlayOnResurrect>& s) {
    s.Field("_health", &PlayOnResurrect::_health, "the health followed")
        .Field("_player", &PlayOnResurrect::_player, "the feedback played")
        .Op("Play", &PlayOnResurrect::Play);
}

void PlayOnResurrect::OnEnable() {
    if (Health* h = _health.Get()) h->OnReset.Add(this, &PlayOnResurrect::Play);
}

void PlayOnResurrect::OnDisable() {
    if (Health* h = _health.Get()) h->OnReset.Remove(this, &PlayOnResurrect::Play);
}

void PlayOnResurrect::Play() {
    if (eng::FeedbackPlayer* p = _player.Get()) p->Play();
}
