#include "engine/render/RenderModule.h"
#include "game/GameComponents.h"
#include "tests/support/TestWorld.h"

// Weapons draw tracers and decals.
static bool registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                          testing_support::AddRegistrar(&eng::RegisterRenderComponents), true);
