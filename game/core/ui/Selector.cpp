/*
 * Switches a set of objects so that only the chosen one is left active.
 */
#include "game/core/ui/Selector.h"

#include "engine/core/Log.h"
#include "game/core/Extensions.h"

void Selector::Describe(eng::Schema<Selector>& s) {
    s.Field("_objects", &Selector::_objects, "the set, one shown at a time").Op("ApplyCharSetup", &Selector::ApplyCharSetup);
}

void Selector::SelectOne(eng::GameObject* object) {
    // Hiding comes first, so the chosen object may itself be in the set; null leaves the whole set
    // hidden.
    for (const auto& o : _objects)
        if (o) o->SetActive(false);
    if (object) object->SetActive(true);
}

void Selector::ApplyCharSetup() {
    eng::Log::Info("Try to fix array");
    _objects = Extensions::CheckArray(_objects);
}
