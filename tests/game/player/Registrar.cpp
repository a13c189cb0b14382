#include "engine/audio/AudioModule.h"
#include "game/GameComponents.h"
#include "tests/support/TestWorld.h"

// The player template's footsteps sit on an audio source.
static bool registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                          testing_support::AddRegistrar(&eng::RegisterAudioComponents), true);
