#pragma once
// Jet legs: the body hovers (a 0.1 m bob on the hover height) and flies on its jump energy; the
// engine sound rises by half while the jet lifts and with the move input.
#include "engine/audio/AudioSource.h"
#include "game/player/LegsImplant.h"

class JetLegs : public LegsImplant {
    ENG_COMPONENT(JetLegs, LegsImplant)
public:
    static void Describe(eng::Schema<JetLegs>& s);

    // Settings
    float _hoverHeight = 0.5f;
    float _hoverSpring = 100;
    float _hoverDamper = 10;
    float spherecastRadius = 0.5f;
    eng::Ref<eng::AudioSource> _audioSource;

    // Raised with true on setup and false on removal (the jump-energy indicator follows it).
    static inline eng::Event<bool> SetHoveringActive;

    void Setup(CharacterThirdPerson* character, LegsController* legsController) override;
    void Run(CharacterThirdPerson* character) override;
    void Disable() override;
};
