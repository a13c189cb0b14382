#pragma once
// Keeps listed children alive when their parent is destroyed: a sticky charge stuck to a crate or
// a bot limb falls free (and goes off) instead of vanishing with its carrier. CustomOnDestroy is
// raised while the children are still attached, then they move to the scene root. It acts when
// the destruction is asked for, before anything of the tree is retired, so the children really
// survive; a scene unload takes everything with it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class DetachChildrenOnDestroy : public eng::Component {
    ENG_COMPONENT(DetachChildrenOnDestroy, eng::Component)
public:
    static void Describe(eng::Schema<DetachChildrenOnDestroy>& s);

    std::vector<eng::Ref<eng::Transform>> _detachChildren;
    eng::Event<> CustomOnDestroy;

    void OnBeforeDestroy() override;
};
