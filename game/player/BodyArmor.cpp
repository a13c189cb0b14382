/*
 * Setup adds the armor points and starts an endless healing loop; Disable notifies listeners,
 * stops the loop and takes back what was added.
 */
#include "game/player/BodyArmor.h"

#include "game/core/TimersHelper.h"
#include "game/player/BodyController.h"

void BodyArmor::Describe(eng::Schema<BodyArmor>& s) {
    s.Field("_armorValue", &BodyArmor::_armorValue, "armor points while worn")
        .Field("_minuteRegen", &BodyArmor::_minuteRegen, "points healed every minute");
}

void BodyArmor::Setup(BodyController* bodyController) {
    health = bodyController ? bodyController->GetComponent<HealthWithArmor>() : nullptr;
    if (HealthWithArmor* h = health.Get()) {
        h->AddArmor(_armorValue);
        _added = true;
    }
    StartRoutine(Regen());
}

eng::Routine BodyArmor::Regen() {
    for (;;) {
        co_await TimersHelper::Wait60;
        // Looked up after each wait: a missing or dead body gets no healing, but the loop goes on.
        if (HealthWithArmor* h = health.Get(); h && !h->IsDead) h->Heal(_minuteRegen);
    }
}

void BodyArmor::Disable() {
    OnDisable.Raise();
    StopAllRoutines();
    if (!_added) return;
    // Cleared here so that a repeated Disable does not subtract the points again.
    _added = false;
    if (HealthWithArmor* h = health.Get()) h->AddArmor(-_armorValue);
}
