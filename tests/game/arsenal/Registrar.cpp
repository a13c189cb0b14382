#include "engine/audio/AudioModule.h"
#include "engine/render/RenderModule.h"
#include "game/GameComponents.h"
#include "tests/support/TestWorld.h"

// Weapons draw tracers and decals and play their shot sounds.
static bool registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                          testing_support::AddRegistrar(&eng::RegisterRenderComponents),
                          testing_support::AddRegistrar(&eng::RegisterAudioComponents), true);
