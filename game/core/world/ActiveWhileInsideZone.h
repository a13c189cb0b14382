#pragma once
// Keeps its object shown only while its zone is entered. It goes on following the zone while
// hidden, since the subscriptions are made once, at creation.
#include "engine/core/Component.h"
#include "game/core/world/PlayZone.h"

class ActiveWhileInsideZone : public eng::Component {
    ENG_COMPONENT(ActiveWhileInsideZone, eng::Component)
public:
    static void Describe(eng::Schema<ActiveWhileInsideZone>& s);

    // Settings
    eng::Ref<PlayZone> _zone;

    void Activate() { gameObject().SetActive(true); }
    void Deactivate() { gameObject().SetActive(false); }

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
