/*
 * Switches two objects so that only one is set active, by the sign of the value: 1 shows `_plus`,
 * while 0 and -1 show `_minus`.
 */
#include "game/arsenal/SyringeBoostInverseUI.h"

void SyringeBoostInverseUI::Describe(eng::Schema<SyringeBoostInverseUI>& s) {
    s.Field("_plus", &SyringeBoostInverseUI::_plus, "shown for growing")
        .Field("_minus", &SyringeBoostInverseUI::_minus, "shown for shrinking");
}

void SyringeBoostInverseUI::SetInverse(int value) {
    if (eng::GameObject* o = _minus.Get()) o->SetActive(value <= 0);
    if (eng::GameObject* o = _plus.Get()) o->SetActive(value > 0);
}
