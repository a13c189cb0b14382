#pragma once
// The arena's play zone: when the player leaves it after killing the arena boss, the boss comes
// back in its waiting state with full health and the zone closes. A living boss is left alone.
#include "engine/core/Component.h"

class Health;
class PlayZone;

class PlayZoneArena : public eng::Component {
    ENG_COMPONENT(PlayZoneArena, eng::Component)
public:
    static void Describe(eng::Schema<PlayZoneArena>& s);

    // Settings
    eng::Ref<Health> _bossHealth;
    eng::Ref<PlayZone> _playZone;
    bool _isBossKilled = false;  // stored only

    void ExitArena();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    eng::Ref<PlayZone> _hooked;
};
