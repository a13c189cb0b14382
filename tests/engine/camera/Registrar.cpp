/*
 * Hands the camera component registration to the test support during static initialization.
 */
#include "engine/camera/CameraModule.h"
#include "tests/support/TestWorld.h"

static bool registered = (testing_support::AddRegistrar(&eng::RegisterCameraComponents), true);
