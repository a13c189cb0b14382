#pragma once
// Shows and hides something through a pair of feedbacks, each stopping the other first.
#include "engine/core/Component.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/core/IShowHide.h"

class FeedbackShowHide : public eng::Component, public IShowHide {
    ENG_COMPONENT(FeedbackShowHide, eng::Component)
public:
    static void Describe(eng::Schema<FeedbackShowHide>& s);

    eng::Ref<eng::FeedbackPlayer> _showPlayer;
    eng::Ref<eng::FeedbackPlayer> _hidePlayer;

    void Show() override;
    void Hide() override;
};
