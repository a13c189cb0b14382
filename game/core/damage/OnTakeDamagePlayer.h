#pragma once
// Plays a feedback on every hit its Health takes while the component is enabled.
#include "engine/core/Component.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/core/damage/Health.h"

class OnTakeDamagePlayer : public eng::Component {
    ENG_COMPONENT(OnTakeDamagePlayer, eng::Component)
public:
    static void Describe(eng::Schema<OnTakeDamagePlayer>& s);

    // Settings
    eng::Ref<Health> _health;
    eng::Ref<eng::FeedbackPlayer> _player;

    void Play();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
