/*
 * Hands the physics component registrar to the test support code during static initialisation.
 */
#include "engine/physics/PhysicsModule.h"
#include "tests/support/TestWorld.h"

static bool g_registered = (testing_support::AddRegistrar(&eng::RegisterPhysicsComponents), true);
