/*
 * Plays a random clip when the bot is hurt and when it steps. The hurt sound follows the health's
 * OnDamaged event while this component is enabled. Steps are requested by the caller, which may
 * ask every frame because _stepCooldown drops the requests that come too early.
 */
#include "game/bots/BotAudio.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/bots/BotHealth.h"

void BotAudio::Describe(eng::Schema<BotAudio>& s) {
    s.Field("_damageClips", &BotAudio::_damageClips, "one plays on each hit")
        .Field("_stepClips", &BotAudio::_stepClips, "one plays on each step")
        .Field("_health", &BotAudio::_health, "the bot's health")
        .Op("PlayStepClip", &BotAudio::PlayStepClip)
        .Op("PlayDamageClip", &BotAudio::PlayDamageClip);
}

void BotAudio::OnCreate() { _source = GetComponent<eng::AudioSource>(); }

void BotAudio::OnEnable() {
    if (BotHealth* h = _health.Get()) h->OnDamaged.Add(this, &BotAudio::PlayDamageClip);
}

void BotAudio::OnDisable() {
    if (BotHealth* h = _health.Get()) h->OnDamaged.Remove(this, &BotAudio::PlayDamageClip);
}

void BotAudio::OnFrame() {
    // At twice the frame time, a cooldown of 1 spaces steps about 0.5 s apart and one of 0.5 about
    // 0.25 s.
    if (_stepCooldown > 0) _stepCooldown -= 2 * eng::Time::DeltaTime();
}

void BotAudio::PlayRandom(const std::vector<std::shared_ptr<eng::AudioClip>>& clips) {
    eng::AudioSource* src = _source.Get();
    if (!src || clips.empty()) return;
    // The integer range leaves out its upper end, so three clips give index 0, 1 or 2.
    src->PlayOneShot(clips[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(clips.size())))]);
}

void BotAudio::PlayDamageClip() { PlayRandom(_damageClips); }

void BotAudio::PlayStepClip(float cooldown) {
    if (_stepCooldown > 0) return;
    _stepCooldown = cooldown;
    PlayRandom(_stepClips);
}
