/*
 * Hands the player's friendship from the spider follower to the plague follower when a world
 * action fires. Befriend is hooked to the action on create and unhooked on destroy, and it looks
 * both followers up at the moment it runs, so either may be absent.
 */
#include "game/bots/SetPlagueFriendly.h"

#include "engine/core/World.h"
#include "game/bots/PlagueBotBehaviour.h"
#include "game/bots/SpiderBotBehaviour.h"
#include "game/core/IAction.h"

void SetPlagueFriendly::Describe(eng::Schema<SetPlagueFriendly>& s) {
    s.Field("IAction", &SetPlagueFriendly::IAction, "the world action that makes the friend")
        .Field("_friendlyTime", &SetPlagueFriendly::_friendlyTime, "seconds of friendship")
        .Op("Befriend", &SetPlagueFriendly::Befriend);
}

void SetPlagueFriendly::OnCreate() {
    if (auto* a = dynamic_cast<::IAction*>(IAction.Get())) a->GetOnInvoke().Add(this, &SetPlagueFriendly::Befriend);
}

void SetPlagueFriendly::OnDestroy() {
    if (auto* a = dynamic_cast<::IAction*>(IAction.Get())) a->GetOnInvoke().Remove(this, &SetPlagueFriendly::Befriend);
}

// The live followers are the scene's: the spawner brings a new one after each death.
void SetPlagueFriendly::Befriend() {
    eng::World& w = eng::World::Get();
    // The old friendship ends before the new one starts, so the two do not overlap.
    if (auto* other = w.FindObjectOfType<SpiderBotBehaviour>()) other->ResetFriendly();
    if (auto* follower = w.FindObjectOfType<PlagueBotBehaviour>()) follower->SetFriendly(_friendlyTime);
}
