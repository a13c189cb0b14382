/*
 * Plays a random footstep clip on request, limited by a cooldown that Play sets and OnFrame runs
 * down.
 */
#include "game/core/audio/StepAudioPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void StepAudioPlayer::Describe(eng::Schema<StepAudioPlayer>& s) {
    s.Field("_stepSound", &StepAudioPlayer::_stepSound, "step clips, one picked at random per step")
        .Op("Play", &StepAudioPlayer::Play);
}

void StepAudioPlayer::OnCreate() {
    _source = GetComponent<eng::AudioSource>();
    if (!_source) eng::Log::Warning("StepAudioPlayer on '{}': no audio source on the object", gameObject().Name());
}

void StepAudioPlayer::OnFrame() {
    // May end slightly below zero, which Play treats as ready.
    if (_cooldown > 0) _cooldown -= 2.0f * eng::Time::DeltaTime();
}

void StepAudioPlayer::Play() {
    if (_cooldown > 0) return;
    // Set before the clip check, so the cooldown runs even when there is nothing to play.
    _cooldown = 1;
    if (_stepSound.empty()) return;
    int i = eng::Random::Range(0, static_cast<int>(_stepSound.size()));
    if (eng::AudioSource* s = _source.Get()) s->PlayOneShot(_stepSound[static_cast<size_t>(i)]);
}
