/*
 * Logs the death and kills the puppet, if there is one.
 */
#include "game/player/Death.h"

#include "engine/core/Log.h"
#include "game/player/CustomCharacterAnimation.h"

void Death::Enter() {
    eng::Log::Info("Char Death");
    if (eng::RagdollPuppet* p = Owner()._puppet.Get()) p->Kill();
}
