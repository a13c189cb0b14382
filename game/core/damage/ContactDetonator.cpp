/*
 * Passes each collision straight to the linked explosive, whatever was touched; with no explosive
 * linked, nothing happens.
 */
#include "game/core/damage/ContactDetonator.h"

#include "game/core/damage/Explosible.h"

void ContactDetonator::Describe(eng::Schema<ContactDetonator>& s) {
    s.Field("_explosible", &ContactDetonator::_explosible, "the explosive set off on contact");
}

void ContactDetonator::OnCollisionEnter(const eng::Collision&) {
    if (Explosible* e = _explosible.Get()) e->ExplodeNow();
}
