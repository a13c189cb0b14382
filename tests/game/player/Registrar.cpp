#include "game/GameComponents.h"
#include "tests/support/TestWorld.h"

static bool registered = (testing_support::AddRegistrar(&RegisterGameComponents), true);
