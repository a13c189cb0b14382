#pragma once
// Brings a body that left the allowed areas back: still outside 1 s after leaving, the body is
// moved to a player spawn point (CharSpawnPoints) and stopped there, so one that fell off the
// world does not go on falling. When the body drives a ragdoll puppet, the puppet's bodies are
// put back on their bones at the new place instead of being dragged across the distance.
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/RagdollPuppet.h"
#include "game/core/world/AvailableZoneDetector.h"

class AvailableZoneDetectorTP : public AvailableZoneDetector {
    ENG_COMPONENT(AvailableZoneDetectorTP, AvailableZoneDetector)
public:
    static void Describe(eng::Schema<AvailableZoneDetectorTP>& s);

    eng::Ref<eng::Rigidbody> _rb;
    eng::Ref<eng::RagdollPuppet> _puppet;  // optional

    void ProcessExitZone() override;
    // Moves the body to a spawn point now; false when there is no body or no spawn point.
    bool Teleport();

private:
    eng::Routine ReturnAfterGrace();
};
