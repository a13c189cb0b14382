/*
 * Passes the game's and the engine modules' component registration functions to the test support.
 * It runs as a side effect of initialising one static variable, so no test has to call it.
 */
#include "engine/animation/AnimationModule.h"
#include "engine/feedback/FeedbackModule.h"
#include "engine/ik/IkModule.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/GameComponents.h"
#include "tests/support/TestWorld.h"

// The comma operator evaluates the calls from left to right and drops their results; the closing
// true is what initialises the variable.
static bool registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                          testing_support::AddRegistrar(&eng::RegisterRenderComponents),
                          testing_support::AddRegistrar(&eng::RegisterPhysicsComponents),
                          testing_support::AddRegistrar(&eng::ui::RegisterUiComponents),
                          testing_support::AddRegistrar(&eng::RegisterAnimationComponents),
                          testing_support::AddRegistrar(&eng::RegisterNavigationComponents),
                          testing_support::AddRegistrar(&eng::RegisterFeedbackComponents),
                          testing_support::AddRegistrar(&eng::RegisterIkComponents), true);
