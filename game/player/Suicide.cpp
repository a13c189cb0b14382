/*
 * Finds the current player's Health through its parents and kills it; with no player or no Health
 * the call does nothing.
 */
#include "game/player/Suicide.h"

#include "engine/core/GameObject.h"
#include "game/core/damage/Health.h"
#include "game/player/UserControlThirdPerson.h"

void Suicide::Describe(eng::Schema<Suicide>& s) { s.Op("Run", &Suicide::Run); }

void Suicide::Run() {
    UserControlThirdPerson* player = UserControlThirdPerson::Player.Get();
    if (!player) return;
    if (Health* h = player->GetComponentInParent<Health>()) h->Kill();
}
