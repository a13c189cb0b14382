#pragma once
// Adds one more copy of an object each time its zone opens (under the original's parent, at its
// pose), for zones whose content is rebuilt on every visit.
#include "engine/core/Component.h"
#include "game/core/world/PlayZone.h"

class InstantiateOnOpenZone : public eng::Component {
    ENG_COMPONENT(InstantiateOnOpenZone, eng::Component)
public:
    static void Describe(eng::Schema<InstantiateOnOpenZone>& s);

    // Settings
    eng::Ref<PlayZone> _zone;
    eng::Ref<eng::Transform> _target;
    bool _activateAfterSpawn = false;

    void Spawn();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
