#pragma once
// A fresh engine with the input and UI modules and the input statics cleared, for touch-control tests.
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiModule.h"
#include "game/core/input/Controls.h"
#include "game/core/input/GameControls.h"
#include "game/core/input/InputLock.h"
#include "tests/support/TestWorld.h"

namespace input_test {

inline void ClearStatics() {
    InputProvider::ResetForTests();
    Controls::ResetForTests();
    InputLockObject::ResetForTests();
    eng::input::InputSystem::Reset();
    eng::input::SetScreenSize({1280, 720});
}

class InputFixture : public ::testing::Test {
protected:
    InputFixture() {
        ClearStatics();
        tw.engine().AddModule<eng::input::InputModule>();
        tw.engine().AddModule<eng::ui::UiModule>();
    }
    ~InputFixture() override { ClearStatics(); }
    testing_support::TestWorld tw;
};

}  // namespace input_test
