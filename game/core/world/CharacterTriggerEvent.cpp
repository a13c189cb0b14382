/*
 * Uses _isReady as a gate that an entry closes and Reload reopens. Entries in between are dropped,
 * not queued: with a delay of 30, one at 0 s reports, one at 10 s is lost and one at 31 s reports.
 */
#include "game/core/world/CharacterTriggerEvent.h"

#include "engine/core/Log.h"
#include "game/analytics/AnalyticsSender.h"

void CharacterTriggerEvent::Describe(eng::Schema<CharacterTriggerEvent>& s) {
    s.Field("_delay", &CharacterTriggerEvent::_delay, "seconds of game time before the trigger reports again")
        .Field("_analMessage", &CharacterTriggerEvent::_analMessage, "the event is \"Trigger_\" + this");
}

void CharacterTriggerEvent::OnTriggerEnterHandler() {
    if (!_isReady) return;
    eng::Log::Info("Triggered " + _analMessage);
    AnalyticsSender::SendEvent("Trigger_" + _analMessage);
    _isReady = false;
    StartRoutine(Reload());
}

eng::Routine CharacterTriggerEvent::Reload() {
    co_await eng::WaitSeconds{static_cast<float>(_delay)};
    _isReady = true;
}
