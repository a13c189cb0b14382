/*
 * Listens to the other Health from creation to destruction, so disabling this component does not
 * break the tie. The kill goes through Health::Kill, so invulnerability can still stop it.
 */
#include "game/core/damage/KillOnOtherDeath.h"

void KillOnOtherDeath::Describe(eng::Schema<KillOnOtherDeath>& s) {
    s.Field("_otherHealth", &KillOnOtherDeath::_otherHealth, "the health whose death is followed")
        .Field("_selfHealth", &KillOnOtherDeath::_selfHealth, "the health killed then")
        .Op("Kill", &KillOnOtherDeath::Kill);
}

void KillOnOtherDeath::OnCreate() {
    if (Health* h = _otherHealth.Get()) h->OnDeath.Add(this, &KillOnOtherDeath::Kill);
}

void KillOnOtherDeath::OnDestroy() {
    if (Health* h = _otherHealth.Get()) h->OnDeath.Remove(this, &KillOnOtherDeath::Kill);
}

void KillOnOtherDeath::Kill() {
    if (Health* h = _selfHealth.Get()) h->Kill();
}
