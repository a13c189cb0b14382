/*
 * Registers the game and UI components with the test world before main runs.
 */
#include "engine/ui/UiModule.h"
#include "game/GameComponents.h"
#include "tests/support/TestWorld.h"

static bool registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                          testing_support::AddRegistrar(&eng::ui::RegisterUiComponents), true);
