#pragma once
// Plays a feedback on every hit its Health takes, for the whole life of the component.
#include "engine/core/Component.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/core/damage/Health.h"

class OnDamagedPlayer : public eng::Component {
    ENG_COMPONENT(OnDamagedPlayer, eng::Component)
public:
    static void Describe(eng::Schema<OnDamagedPlayer>& s);

    // Settings
    eng::Ref<Health> _health;
    eng::Ref<eng::FeedbackPlayer> _player;

    void Play();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
