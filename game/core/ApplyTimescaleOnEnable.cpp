/*
 * The disable removes the override by its value, so _value must stay the same while enabled.
 */
#include "game/core/ApplyTimescaleOnEnable.h"

#include "game/core/TimescaleController.h"

void ApplyTimescaleOnEnable::OnEnable() { TimescaleController::AddOverrideS(_value); }

void ApplyTimescaleOnEnable::OnDisable() { TimescaleController::RemoveOverrideS(_value); }
