#pragma once
// Moves the player's current zone among a set of zones: the new one is entered and every other
// one exited. Driven by scene bindings (buttons, triggers).
#include <vector>

#include "engine/core/Component.h"
#include "game/core/world/PlayZone.h"

class PlayZoneSwitcher : public eng::Component {
    ENG_COMPONENT(PlayZoneSwitcher, eng::Component)
public:
    static void Describe(eng::Schema<PlayZoneSwitcher>& s);

    // Settings
    std::vector<eng::Ref<PlayZone>> _zones;

    void GoToZone(PlayZone* zone);
    void OpenZone(PlayZone* zone);
    void CloseZone(PlayZone* zone);
    PlayZone* CurrentZone() const { return _currentZone.Get(); }

private:
    // Scene events name a zone by its index in _zones.
    void GoToZoneAt(int index);
    void OpenZoneAt(int index);
    void CloseZoneAt(int index);
    PlayZone* At(int index) const;

    eng::Ref<PlayZone> _currentZone;
};
