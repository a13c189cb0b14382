/*
 * Chooses between two ways of moving to a random spawn point: the player's own teleport routine,
 * or setting the Titan's body directly.
 */
#include "game/player/TPRandom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/world/CharSpawnPoints.h"
#include "game/player/CharacterThirdPerson.h"
#include "game/player/UserControlThirdPerson.h"

void TPRandom::Describe(eng::Schema<TPRandom>& s) {
    s.Field("_titanRB", &TPRandom::_titanRB, "the Titan's body, moved while the player rides it")
        .Field("_titanZoneDetector", &TPRandom::_titanZoneDetector, "the Titan's allowed-area detector")
        .Field("_playerTP", &TPRandom::_playerTP, "the player's teleport; empty: the one on the player")
        .Op("Activate", &TPRandom::Activate);
}

void TPRandom::Activate() {
    UserControlThirdPerson* player = UserControlThirdPerson::Player.Get();
    // With no player this is false, so a Titan that is set is still moved.
    const bool onFoot = player && player->GetComponentInChildren<CharacterThirdPerson>() != nullptr;
    eng::Rigidbody* titan = _titanRB.Get();
    if (onFoot || !titan) {
        PlayerTP* tp = _playerTP.Get();
        // A teleport set in the scene takes precedence; the player's own is searched for only when
        // that is empty.
        if (!tp && player) tp = player->GetComponentInChildren<PlayerTP>(true);
        if (tp) tp->RandomTP();
        return;
    }
    // Only the Titan's branch needs a point here, as RandomTP is given none and finds its own.
    eng::Transform* point = CharSpawnPoints::GetRandomPoint();
    if (!point) {
        eng::Log::Error("TPRandom: the scene has no player spawn point");
        return;
    }
    titan->SetPosition(point->Position());
    titan->SetRotation(point->Rotation());
    if (AvailableZoneDetector* d = _titanZoneDetector.Get()) d->SetControlZonesCount(0);
}
