#pragma once
// Leaves its listed objects behind when its object is destroyed: they move to the scene root and
// are shown (the debris of a broken prop, a dropped sign). It acts when the destruction is asked
// for, before anything of the tree is retired, so they really survive.
#include <vector>

#include "engine/core/Component.h"

class DetachOnDestroy : public eng::Component {
    ENG_COMPONENT(DetachOnDestroy, eng::Component)
public:
    static void Describe(eng::Schema<DetachOnDestroy>& s) {
        s.Field("_targets", &DetachOnDestroy::_targets, "left behind, shown, at the scene root");
    }

    std::vector<eng::Ref<eng::Transform>> _targets;

    void OnBeforeDestroy() override {
        for (auto& ref : _targets)
            if (eng::Transform* t = ref.Get()) {
                t->SetParent(nullptr, true);
                t->gameObject().SetActive(true);
            }
    }
};
