/*
 * Entry and exit filter by layer, then walk the same target list in order, calling Show or Hide.
 */
#include "game/core/world/TriggerShowHide.h"

#include "engine/physics/Collider.h"
#include "game/core/IShowHide.h"

void TriggerShowHide::Describe(eng::Schema<TriggerShowHide>& s) {
    s.Field("Targets", &TriggerShowHide::Targets, "the IShowHide targets, in order");
}

void TriggerShowHide::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().Layer() != kCharacterLayer) return;
    for (auto& t : Targets)
        if (IShowHide* s = dynamic_cast<IShowHide*>(t.Get())) s->Show();
}

// No count of colliders inside is kept: with two in, the first to leave already hides the targets.
void TriggerShowHide::OnTriggerExit(eng::Collider& other) {
    if (other.gameObject().Layer() != kCharacterLayer) return;
    for (auto& t : Targets)
        if (IShowHide* s = dynamic_cast<IShowHide*>(t.Get())) s->Hide();
}
