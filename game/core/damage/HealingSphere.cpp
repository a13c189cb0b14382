/*
 * Runs a healing loop between OnEnable and OnDisable and settles one last amount in OnDestroy.
 * Enabling again starts a new routine, start delay included.
 */
#include "game/core/damage/HealingSphere.h"

#include <limits>

#include "game/core/TimersHelper.h"

void HealingSphere::Describe(eng::Schema<HealingSphere>& s) {
    s.Field("_target", &HealingSphere::_target, "the health healed")
        .Field("_amountPerSec", &HealingSphere::_amountPerSec, "hit points healed each second")
        .Field("_healOnDestroy", &HealingSphere::_healOnDestroy, "a last heal when destroyed; negative deals that damage")
        .Field("_startDelaySec", &HealingSphere::_startDelaySec, "seconds before the first second of healing starts");
}

void HealingSphere::OnEnable() { StartRoutine(HealEverySecond()); }

// Disabling only the component would leave its routines running.
void HealingSphere::OnDisable() { StopAllRoutines(); }

void HealingSphere::OnDestroy() {
    Health* h = _target.Get();
    if (!h) return;
    // A setting of -30 deals 30 damage. The lowest int has no positive counterpart, so it is
    // replaced by the highest instead of being negated.
    if (_healOnDestroy > 0) h->Heal(_healOnDestroy);
    else h->ApplyDamage(_healOnDestroy == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -_healOnDestroy);
}

eng::Routine HealingSphere::HealEverySecond() {
    co_await eng::WaitSeconds{_startDelaySec};
    for (;;) {
        // The wait comes before the heal: with a start delay of 2 s the first heal arrives after
        // about 3 s.
        co_await TimersHelper::Wait1;
        if (Health* h = _target.Get()) h->Heal(_amountPerSec);
    }
}
