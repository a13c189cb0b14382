/*
 * On start it waits 300 ms of game time, then reports the player as the bot's damage source.
 */
#include "game/bots/AgroToPlayer.h"

#include "game/bots/BotHealth.h"

void AgroToPlayer::OnStart() { Agro(); }

eng::Task AgroToPlayer::Agro() {
    co_await eng::Tasks::Delay(300, eng::DelayKind::GameTime, eng::TaskPhase::Update, DestroyToken());
    if (BotHealth* h = GetComponent<BotHealth>()) h->SetDamageSource(DamageSource::Player, transform().Position());
}
