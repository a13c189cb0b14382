#include "engine/audio/AudioModule.h"
#include "engine/camera/CameraModule.h"
#include "game/GameComponents.h"
#include "tests/support/TestWorld.h"

// The Titan template carries its own follow camera.
static bool registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                          testing_support::AddRegistrar(&eng::RegisterCameraComponents),
                          testing_support::AddRegistrar(&eng::RegisterAudioComponents), true);
