/*
 * Installing the module just calls TypeOf for the player type and discards the result.
 */
#include "engine/feedback/FeedbackModule.h"

#include "engine/feedback/FeedbackPlayer.h"

namespace eng {

void RegisterFeedbackComponents() { TypeOf<FeedbackPlayer>(); }

void FeedbackModule::Install(Engine&) { RegisterFeedbackComponents(); }

}  // namespace eng
