/*
 * Connects the activation event of one object and the deactivation event of another to a feedback
 * player. The two links are independent, so either may be left unset.
 */
#include "game/core/damage/PlayOnActivate.h"

#include "game/core/IActivatable.h"
#include "game/core/IActivatableDeactivatable.h"

void PlayOnActivate::Describe(eng::Schema<PlayOnActivate>& s) {
    s.Field("Activatable", &PlayOnActivate::Activatable, "whose switching on plays the feedback (optional)")
        .Field("Deactivatable", &PlayOnActivate::Deactivatable, "whose switching off stops it (optional)")
        .Field("_player", &PlayOnActivate::_player, "the feedback")
        .Op("PlayFB", &PlayOnActivate::PlayFB)
        .Op("StopFB", &PlayOnActivate::StopFB);
}

void PlayOnActivate::OnCreate() {
    // The cast gives null both for an unset reference and for a component without the interface,
    // so neither subscribes.
    if (auto* a = dynamic_cast<IActivatable*>(Activatable.Get())) a->GetOnActivate().Add(this, &PlayOnActivate::PlayFB);
    if (auto* d = dynamic_cast<IActivatableDeactivatable*>(Deactivatable.Get()))
        d->GetOnDeactivate().Add(this, &PlayOnActivate::StopFB);
}

void PlayOnActivate::PlayFB() {
    if (eng::FeedbackPlayer* p = _player.Get()) p->Play();
}

void PlayOnActivate::StopFB() {
    if (eng::FeedbackPlayer* p = _player.Get()) {
        // Playback is halted first, then the values are put back.
        p->Stop();
        p->Reset();
    }
}
