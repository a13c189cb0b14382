/*
 * Ties a trigger's events to two integer preferences. At start it checks the trigger and the id,
 * subscribes its three handlers and then feeds the saved values back into the trigger; from then
 * on each event is written straight through. When either check fails, nothing is subscribed and
 * OnDestroy has nothing to undo.
 */
#include "game/core/world/ConsumeTriggerCompleteSaver.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

void ConsumeTriggerCompleteSaver::Describe(eng::Schema<ConsumeTriggerCompleteSaver>& s) {
    s.Field("_consumeTrigger", &ConsumeTriggerCompleteSaver::_consumeTrigger, "the trigger whose progress is kept")
        .Field("_saveId", &ConsumeTriggerCompleteSaver::_saveId, "saved key, unique across the game; the count goes under it + \"C\"");
}

void ConsumeTriggerCompleteSaver::OnStart() {
    CousumeTrigger* trigger = _consumeTrigger.Get();
    if (!trigger) {
        eng::Log::Error("{}: no consume trigger to save", gameObject().Name());
        return;
    }
    if (_saveId.empty()) {
        // An empty id would share its keys with every other unnamed saver.
        eng::Log::Error("{}: no save id, the progress of {} is not kept", gameObject().Name(), trigger->gameObject().Name());
        return;
    }
    trigger->OnScore.Add(this, &ConsumeTriggerCompleteSaver::SetScore);
    trigger->OnCompleted.Add(this, &ConsumeTriggerCompleteSaver::SetComplete);
    trigger->OnReseted.Add(this, &ConsumeTriggerCompleteSaver::ResetComplete);
    _listening = true;
    // With _saveId "bin" the keys are "bin" and "binC", so no other saved key may be named "binC"
    // either.
    _saveProgressId = _saveId + "C";
    if (eng::Prefs::GetInt(_saveId, 0) > 0) trigger->Complete();
    // SetCount raises no OnScore, so putting a count back does not write it out again.
    trigger->SetCount(eng::Prefs::GetInt(_saveProgressId, 0));
    trigger->UpdateText();
}

void ConsumeTriggerCompleteSaver::OnDestroy() {
    // _listening is true only when OnStart passed both of its checks and subscribed.
    if (!_listening) return;
    if (CousumeTrigger* trigger = _consumeTrigger.Get()) {
        trigger->OnScore.Remove(this, &ConsumeTriggerCompleteSaver::SetScore);
        trigger->OnCompleted.Remove(this, &ConsumeTriggerCompleteSaver::SetComplete);
        trigger->OnReseted.Remove(this, &ConsumeTriggerCompleteSaver::ResetComplete);
    }
}

void ConsumeTriggerCompleteSaver::SetScore(int score) { eng::Prefs::SetInt(_saveProgressId, score); }
void ConsumeTriggerCompleteSaver::SetComplete() { eng::Prefs::SetInt(_saveId, 1); }
void ConsumeTriggerCompleteSaver::ResetComplete() { eng::Prefs::SetInt(_saveId, 0); }
