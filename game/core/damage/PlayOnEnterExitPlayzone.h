#pragma once
// The out-of-bounds warning: played when its detector's body leaves the allowed areas, reset when
// it comes back.
#include "engine/core/Component.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/core/world/AvailableZoneDetector.h"

class PlayOnEnterExitPlayzone : public eng::Component {
    ENG_COMPONENT(PlayOnEnterExitPlayzone, eng::Component)
public:
    static void Describe(eng::Schema<PlayOnEnterExitPlayzone>& s);

    // Settings
    eng::Ref<AvailableZoneDetector> _zoneDetector;  // optional
    eng::Ref<eng::FeedbackPlayer> _player;

    void CallPlayer();
    void ResetPlayer();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
