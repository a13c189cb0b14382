#pragma once
// One play zone of the world: opening shows its content, entering makes it the player's current
// zone. Each step switches its object lists, plays its feedback and raises its notification.
// Opening and entering are guarded against repeats; closing and exiting always run, so a scene
// can force a known state.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/feedback/FeedbackPlayer.h"

class PlayZone : public eng::Component {
    ENG_COMPONENT(PlayZone, eng::Component)
public:
    static void Describe(eng::Schema<PlayZone>& s);

    // Settings
    std::vector<eng::Ref<eng::GameObject>> _enableOnEnter;
    std::vector<eng::Ref<eng::GameObject>> _disableOnEnter;
    std::vector<eng::Ref<eng::GameObject>> _enableOnOpen;
    std::vector<eng::Ref<eng::GameObject>> _disableOnOpen;
    eng::Ref<eng::FeedbackPlayer> OnOpenPlayer;   // optional
    eng::Ref<eng::FeedbackPlayer> OnClosePlayer;  // optional
    eng::Ref<eng::FeedbackPlayer> OnEnterPlayer;  // optional

    // Notifications
    eng::Event<> OnOpen;
    eng::Event<> OnEnter;
    eng::Event<> OnExit;

    void Open();
    void Close();
    void Enter();
    void Exit();

    bool IsOpened() const { return _isOpened; }
    bool IsEntered = false;

private:
    bool _isOpened = false;
};
