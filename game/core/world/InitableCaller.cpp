/*
 * Runs the list during this component's own creation; an empty reference is passed over too,
 * because dynamic_cast of null gives null.
 */
#include "game/core/world/InitableCaller.h"

#include "game/core/IInitable.h"

void InitableCaller::Describe(eng::Schema<InitableCaller>& s) {
    s.Field("_initables", &InitableCaller::_initables, "the IInitable objects, in order");
}

void InitableCaller::OnCreate() {
    for (auto& o : _initables)
        if (IInitable* i = dynamic_cast<IInitable*>(o.Get())) i->Init();
}
