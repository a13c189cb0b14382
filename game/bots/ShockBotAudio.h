#pragma once
// The shock bots' two alarms: the agro siren when a target is taken and the bomb warning when
// the kamikaze's fuse is lit.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class ShockBotAudio : public eng::Component {
    ENG_COMPONENT(ShockBotAudio, eng::Component)
public:
    static void Describe(eng::Schema<ShockBotAudio>& s);

    void PlayAgroAlarm();
    void PlayBombBlast();

protected:
    void OnCreate() override;

private:
    void Play(const std::shared_ptr<eng::AudioClip>& clip);

    // Settings
    std::shared_ptr<eng::AudioClip> _agroAlarmClip;
    std::shared_ptr<eng::AudioClip> _bombBlastClip;
    // State
    eng::Ref<eng::AudioSource> _audioSource;
};
