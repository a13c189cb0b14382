#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/GameComponents.h"
#include "tests/support/TestWorld.h"

// Boxes dissolve their renderers and the panels draw icons.
static bool registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                          testing_support::AddRegistrar(&eng::RegisterRenderComponents),
                          testing_support::AddRegistrar(&eng::ui::RegisterUiComponents), true);
