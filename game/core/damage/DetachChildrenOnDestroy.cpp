/*
 * Raises its event first, while the listed children are still attached, then moves those that
 * still exist to the scene root and empties the list.
 */
#include "game/core/damage/DetachChildrenOnDestroy.h"

void DetachChildrenOnDestroy::Describe(eng::Schema<DetachChildrenOnDestroy>& s) {
    s.Field("_detachChildren", &DetachChildrenOnDestroy::_detachChildren,
            "children taken out to the scene root when this object is destroyed");
}

void DetachChildrenOnDestroy::OnBeforeDestroy() {
    CustomOnDestroy.Raise();
    for (auto& ref : _detachChildren)
        if (eng::Transform* t = ref.Get()) t->SetParent(nullptr, true);
    _detachChildren.clear();
}
