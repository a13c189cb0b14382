#pragma once
// Footstep sounds for animation events or scene bindings: Play() sounds one random step clip at
// most every 0.5 s (the cooldown starts at 1 and drops by twice the frame time).
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class StepAudioPlayer : public eng::Component {
    ENG_COMPONENT(StepAudioPlayer, eng::Component)
public:
    static void Describe(eng::Schema<StepAudioPlayer>& s);

    // Settings
    std::vector<std::shared_ptr<eng::AudioClip>> _stepSound;

    // State
    eng::Ref<eng::AudioSource> _source;
    float _cooldown = 0;

    void Play();

protected:
    void OnCreate() override;
    void OnFrame() override;
};
