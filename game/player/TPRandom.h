#pragma once
// Sends the player to a random spawn point: the player on foot, or the Titan being ridden (its
// allowed-area count cleared so it is not brought back from the new place). With no Titan set
// the player is sent.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/world/AvailableZoneDetector.h"
#include "game/player/PlayerTP.h"

class TPRandom : public eng::Component {
    ENG_COMPONENT(TPRandom, eng::Component)
public:
    static void Describe(eng::Schema<TPRandom>& s);

    // Settings
    eng::Ref<eng::Rigidbody> _titanRB;                         // optional
    eng::Ref<AvailableZoneDetector> _titanZoneDetector;        // optional
    eng::Ref<PlayerTP> _playerTP;                              // empty: the player's own

    void Activate();
};
