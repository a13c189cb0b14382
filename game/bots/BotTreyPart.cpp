/*
 * The first enable starts one timer that destroys the whole object; _started keeps later enables
 * from starting another.
 */
#include "game/bots/BotTreyPart.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"

void BotTreyPart::OnEnable() {
    if (_started) return;
    _started = true;
    StartRoutine(DestroyLater());
}

eng::Routine BotTreyPart::DestroyLater() {
    co_await eng::WaitSeconds{eng::Random::Range(5.0f, 6.0f)};
    eng::Destroy(&gameObject());
}
