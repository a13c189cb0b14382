/*
 * Mirrors SetPlagueFriendly with the roles swapped: the action's event runs Befriend, which ends
 * the plague follower's friendship and then starts the spider's for the set time. The hook lasts
 * from create to destroy.
 */
#include "game/bots/SetSpiderFriendly.h"

#include "engine/core/World.h"
#include "game/bots/PlagueBotBehaviour.h"
#include "game/bots/SpiderBotBehaviour.h"
#include "game/core/IAction.h"

void SetSpiderFriendly::Describe(eng::Schema<SetSpiderFriendly>& s) {
    s.Field("IAction", &SetSpiderFriendly::IAction, "the world action that makes the friend")
        .Field("_friendlyTime", &SetSpiderFriendly::_friendlyTime, "seconds of friendship")
        .Op("Befriend", &SetSpiderFriendly::Befriend);
}

void SetSpiderFriendly::OnCreate() {
    // The field holds a plain component, so the cast looks for its IAction side; if there is none,
    // nothing is hooked.
    if (auto* a = dynamic_cast<::IAction*>(IAction.Get())) a->GetOnInvoke().Add(this, &SetSpiderFriendly::Befriend);
}

void SetSpiderFriendly::OnDestroy() {
    if (auto* a = dynamic_cast<::IAction*>(IAction.Get())) a->GetOnInvoke().Remove(this, &SetSpiderFriendly::Befriend);
}

// The live followers are the scene's: the spawner brings a new one after each death.
void SetSpiderFriendly::Befriend() {
    eng::World& w = eng::World::Get();
    if (auto* other = w.FindObjectOfType<PlagueBotBehaviour>()) other->ResetFriendly();
    if (auto* follower = w.FindObjectOfType<SpiderBotBehaviour>()) follower->SetFriendly(_friendlyTime);
}
