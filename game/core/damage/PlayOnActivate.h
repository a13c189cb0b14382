#pragma once
// Plays a feedback when something is switched on (a Titan boarded, an ultimate started) and stops
// it, back to its initial values, when the paired object is switched off. It follows them for its
// whole life.
#include "engine/core/Component.h"
#include "engine/feedback/FeedbackPlayer.h"

class PlayOnActivate : public eng::Component {
    ENG_COMPONENT(PlayOnActivate, eng::Component)
public:
    static void Describe(eng::Schema<PlayOnActivate>& s);

    // Settings
    eng::Ref<eng::Component> Activatable;    // implements IActivatable (optional)
    eng::Ref<eng::Component> Deactivatable;  // implements IActivatableDeactivatable (optional)
    eng::Ref<eng::FeedbackPlayer> _player;

    void PlayFB();
    void StopFB();

protected:
    void OnCreate() override;
};
