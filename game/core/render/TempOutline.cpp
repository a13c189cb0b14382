/*
 * Switches the referenced outline on and leaves it to a delayed routine to switch it off again.
 */
#include "game/core/render/TempOutline.h"

void TempOutline::Describe(eng::Schema<TempOutline>& s) {
    s.Field("_outline", &TempOutline::_outline, "the outline shown for a while")
        .Op("EnableOutline", &TempOutline::EnableOutline);
}

void TempOutline::EnableOutline(float seconds) {
    // Drops the pending switch-off first, or an earlier call's routine would cut the new time
    // short.
    StopAllRoutines();
    if (eng::Outline* o = _outline.Get()) o->SetEnabled(true);
    StartRoutine(OffAfter(seconds));
}

eng::Routine TempOutline::OffAfter(float seconds) {
    co_await eng::WaitSeconds{seconds};
    if (eng::Outline* o = _outline.Get()) o->SetEnabled(false);
}
