/*
 * Loads the texts on start; Read does nothing when some are held.
 */
#include "game/core/render/LocalizationRead.h"

#include "game/core/render/LocalizationManager.h"

void LocalizationRead::OnStart() { LocalizationManager::Read(); }
