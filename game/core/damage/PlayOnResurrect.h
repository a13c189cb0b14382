#pragma once
// Plays a feedback when its Health comes back (a revive), while the component is enabled.
#include "engine/core/Component.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/core/damage/Health.h"

class PlayOnResurrect : public eng::Component {
    ENG_COMPONENT(PlayOnResurrect, eng::Component)
public:
    static void Describe(eng::Schema<PlayOnResurrect>& s);

    // Settings
    eng::Ref<Health> _health;
    eng::Ref<eng::FeedbackPlayer> _player;

    void Play();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
