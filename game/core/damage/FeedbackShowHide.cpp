/*
 * Switches between two feedbacks without remembering which is showing, so a second Show in a row
 * plays its feedback again; a player that is not set is skipped and the other still works.
 */
#include "game/core/damage/FeedbackShowHide.h"

void FeedbackShowHide::Describe(eng::Schema<FeedbackShowHide>& s) {
    s.Field("_showPlayer", &FeedbackShowHide::_showPlayer, "played by Show")
        .Field("_hidePlayer", &FeedbackShowHide::_hidePlayer, "played by Hide")
        .Op("Show", &FeedbackShowHide::Show)
        .Op("Hide", &FeedbackShowHide::Hide);
}

void FeedbackShowHide::Show() {
    if (eng::FeedbackPlayer* p = _hidePlayer.Get()) p->Stop();
    if (eng::FeedbackPlayer* p = _showPlayer.Get()) p->Play();
}

void FeedbackShowHide::Hide() {
    if (eng::FeedbackPlayer* p = _showPlayer.Get()) p->Stop();
    if (eng::FeedbackPlayer* p = _hidePlayer.Get()) p->Play();
}
