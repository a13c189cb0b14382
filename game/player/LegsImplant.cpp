/*
 * The base Setup changes nothing on the mover; it only tells listeners which slot object wears the
 * implant, or null without one.
 */
#include "game/player/LegsImplant.h"

#include "game/player/LegsController.h"

void LegsImplant::Describe(eng::Schema<LegsImplant>& s) {
    s.Field("IsUsingFullLegs", &LegsImplant::IsUsingFullLegs, "one piece on the hips in place of both legs");
}

void LegsImplant::Setup(CharacterThirdPerson*, LegsController* legsController) {
    OnSetup.Raise(legsController ? &legsController->gameObject() : nullptr);
}
