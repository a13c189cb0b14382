#pragma once
// Plays a feedback as the scene starts, two frames in, once everything has settled (an intro
// flourish, an ambient loop).
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/feedback/FeedbackPlayer.h"

class PlayOnStart : public eng::Component {
    ENG_COMPONENT(PlayOnStart, eng::Component)
public:
    static void Describe(eng::Schema<PlayOnStart>& s) { s.Field("_player", &PlayOnStart::_player, "the feedback played at start"); }

    eng::Ref<eng::FeedbackPlayer> _player;

protected:
    void OnCreate() override;
    void OnStart() override { StartRoutine(PlayLater()); }

private:
    eng::Routine PlayLater();
};
