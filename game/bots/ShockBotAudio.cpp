/*
 * Plays two one-shot alarms through the audio source found on the same object when it is created;
 * both go through Play, which stays silent if the source or the clip is missing.
 */
#include "game/bots/ShockBotAudio.h"

void ShockBotAudio::Describe(eng::Schema<ShockBotAudio>& s) {
    s.Field("_agroAlarmClip", &ShockBotAudio::_agroAlarmClip, "played once when the bot takes a target")
        .Field("_bombBlastClip", &ShockBotAudio::_bombBlastClip, "played once when the fuse is lit")
        .Op("PlayAgroAlarm", &ShockBotAudio::PlayAgroAlarm)
        .Op("PlayBombBlast", &ShockBotAudio::PlayBombBlast);
}

void ShockBotAudio::OnCreate() { _audioSource = GetComponent<eng::AudioSource>(); }

void ShockBotAudio::PlayAgroAlarm() { Play(_agroAlarmClip); }
void ShockBotAudio::PlayBombBlast() { Play(_bombBlastClip); }

void ShockBotAudio::Play(const std::shared_ptr<eng::AudioClip>& clip) {
    if (eng::AudioSource* s = _audioSource.Get(); s && clip) s->PlayOneShot(clip);
}
