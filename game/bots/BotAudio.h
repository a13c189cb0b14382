#pragma once
// A bot's hurt sounds and footsteps; steps are spaced by a cooldown that falls at twice the
// frame time.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class BotHealth;

class BotAudio : public eng::Component {
    ENG_COMPONENT(BotAudio, eng::Component)
public:
    static void Describe(eng::Schema<BotAudio>& s);

    void PlayStepClip(float cooldown);
    void PlayDamageClip();
    float StepCooldown() const { return _stepCooldown; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void PlayRandom(const std::vector<std::shared_ptr<eng::AudioClip>>& clips);

    // Settings
    std::vector<std::shared_ptr<eng::AudioClip>> _damageClips;
    std::vector<std::shared_ptr<eng::AudioClip>> _stepClips;
    eng::Ref<BotHealth> _health;
    // State
    eng::Ref<eng::AudioSource> _source;
    float _stepCooldown = 0;
};
