/*
 * The base setup only announces the body slot's object to OnSetup listeners; a null controller is
 * passed on as a null object.
 */
#include "game/player/BodyImplant.h"

#include "game/player/BodyController.h"

void BodyImplant::Describe(eng::Schema<BodyImplant>& s) {
    s.Field("IsOverSpine", &BodyImplant::IsOverSpine, "hangs on the spine bone, else on the body's root");
}

void BodyImplant::Setup(BodyController* bodyController) {
    OnSetup.Raise(bodyController ? &bodyController->gameObject() : nullptr);
}
