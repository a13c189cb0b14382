/*
 * Relays OnScore to OnInvoke and, in once-only mode, unsubscribes after the first relay and
 * records it under the save id. A recorded 1 keeps later runs from subscribing at all.
 */
#include "game/core/world/OnConsumeTriggerScored.h"

#include "engine/core/Prefs.h"

void OnConsumeTriggerScored::Describe(eng::Schema<OnConsumeTriggerScored>& s) {
    s.Field("_trigger", &OnConsumeTriggerScored::_trigger, "the consume trigger followed")
        .Field("_triggerOnce", &OnConsumeTriggerScored::_triggerOnce, "fire on the first score only")
        .Field("_saveId", &OnConsumeTriggerScored::_saveId, "saved key that makes a once-only hook fire once ever (optional)");
}

void OnConsumeTriggerScored::OnCreate() {
    if (!_saveId.empty() && eng::Prefs::GetInt(_saveId, 0) == 1) {
        SetEnabled(false);
        return;
    }
    if (CousumeTrigger* t = _trigger.Get()) t->OnScore.Add(this, &OnConsumeTriggerScored::Invoke);
}

// The score itself is ignored, so the 0 that CousumeTrigger raises on completion counts as a score
// too.
void OnConsumeTriggerScored::Invoke(int) {
    OnInvoke.Raise();
    if (!_triggerOnce) return;
    if (CousumeTrigger* t = _trigger.Get()) t->OnScore.Remove(this, &OnConsumeTriggerScored::Invoke);
    if (!_saveId.empty()) eng::Prefs::SetInt(_saveId, 1);
}
