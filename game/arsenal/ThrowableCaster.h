#pragma once
// A weapon slot that does nothing when fired; what it shows comes from its template.
#include "game/arsenal/AbstractWeapon.h"

class ThrowableCaster : public AbstractWeapon {
    ENG_COMPONENT(ThrowableCaster, AbstractWeapon)
};
