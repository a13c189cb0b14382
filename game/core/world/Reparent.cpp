/*
 * Changes the parent on request only; until Apply is called the hierarchy stays as it was.
 */
#include "game/core/world/Reparent.h"

void Reparent::Describe(eng::Schema<Reparent>& s) {
    s.Field("_targetParent", &Reparent::_targetParent, "the new parent; none makes it a root")
        .Op("Apply", &Reparent::Apply);
}

void Reparent::Apply() { transform().SetParent(_targetParent.Get(), true); }
