#pragma once
// The death feedback of a Health. A kill (Kill, a fall) plays it at once without its pause step;
// an ordinary lethal hit plays it with the pause. The death that follows a kill finds it already
// playing and leaves it alone.
#include "engine/core/Component.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/core/damage/Health.h"

class OnDeathPlayer : public eng::Component {
    ENG_COMPONENT(OnDeathPlayer, eng::Component)
public:
    static void Describe(eng::Schema<OnDeathPlayer>& s);

    // Settings
    eng::Ref<Health> _health;
    eng::Ref<eng::FeedbackPlayer> _player;
    int _skipablePause = -1;  // index of the pause step in the player's list; -1 for none

    void Play();
    void FastPlay();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
