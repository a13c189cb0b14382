/*
 * Tests an on-screen trackpad that reads the pointer through input actions of its own instead of
 * UI events. Make builds a canvas with one pad on it, and each test feeds touches, mouse moves or
 * keys to the input system, steps the world so that the actions fire, and reads the virtual
 * gamepad's right stick and the pad's anchored position. In relative mode the stick receives the
 * movement since the previous step, in exact mode the clamped offset from the pad's start. Letting
 * go returns both stick and pad to rest.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/VirtualDevices.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/input/OnScreenTrackpad.h"
#include "tests/game/core/input/InputTestSupport.h"

using eng::Vector2;
using namespace eng::input;
using eng::ui::PointerEventData;

namespace {

// A trackpad reading the pointer through its own actions. The canvas has scale 1 on 1280x720, so
// canvas-local = screen - (640, 360); the pad is a 100 x 100 image.
class IsolatedTrackpadTest : public input_test::InputFixture {
protected:
    // Leaving downAction null makes the pad supply its own down action, while a given one is moved
    // into the pad, which then owns it.
    OnScreenTrackpad* Make(Vector2 anchored = {0, 0},
                           OnScreenBehaviour behaviour = OnScreenBehaviour::RelativePositionWithStaticOrigin,
                           std::unique_ptr<InputAction> downAction = nullptr) {
        eng::GameObject* canvas = tw.Create("Canvas");
        canvas->AddComponent<eng::ui::Canvas>();
        eng::GameObject* o = tw.Create("Trackpad", canvas);
        // The pad stays inactive until its path, behaviour and actions are set, because enabling
        // is the point at which it starts to use them. Activating first would start it with
        // default settings.
        o->SetActive(false);
        auto* rt = o->AddComponent<eng::ui::RectTransform>();
        rt->SetSizeDelta({100, 100});
        rt->SetAnchoredPosition(anchored);
        o->AddComponent<eng::ui::Image>();
        auto* pad = o->AddComponent<OnScreenTrackpad>();
        pad->m_ControlPath = "<Gamepad>/rightStick";
        pad->m_Behaviour = behaviour;
        pad->m_UseIsolatedInputActions = true;
        pad->m_PointerDownAction = std::move(downAction);
        o->SetActive(true);
        tw.Step();
        return pad;
    }
    static Vector2 Stick() { return VirtualGamepad().RightStick(); }
    static Vector2 Placed(OnScreenTrackpad* pad) {
        return pad->GetComponent<eng::ui::RectTransform>()->anchoredPosition();
    }
};

// The arguments are copied into locals so that each is evaluated once, and the do/while wrapper
// makes the macro behave as a single statement.
#define EXPECT_VEC_NEAR(a, b)                 \
    do {                                      \
        Vector2 _a = (a), _b = (b);           \
        EXPECT_NEAR(_a.x, _b.x, 1e-4f) << #a; \
        EXPECT_NEAR(_a.y, _b.y, 1e-4f) << #a; \
    } while (0)

TEST_F(IsolatedTrackpadTest, AFingerOnThePadSendsEachStepAndItsLiftSendsZero) {
    auto* pad = Make();
    ASSERT_NE(pad->m_PointerDownAction, nullptr);
    ASSERT_NE(pad->m_PointerMoveAction, nullptr);
    // No down action was passed in, so these are the pad's own default bindings.
    EXPECT_EQ(pad->m_PointerDownAction->bindings().size(), 4u);
    EXPECT_EQ(pad->m_PointerMoveAction->bindings().size(), 3u);

    // Screen (640, 360) is canvas-local (0, 0), the middle of the pad. The press alone must send
    // nothing in relative mode.
    Touch(0, TouchPhase::Began, {640, 360});
    tw.Step();
    EXPECT_EQ(Stick(), Vector2(0, 0));
    Touch(0, TouchPhase::Moved, {650, 360});
    tw.Step();
    EXPECT_VEC_NEAR(Stick(), Vector2(10, 0));
    EXPECT_VEC_NEAR(Placed(pad), Vector2(10, 0));
    Touch(0, TouchPhase::Moved, {650, 380});  // measured from the previous step
    tw.Step();
    EXPECT_VEC_NEAR(Stick(), Vector2(0, 20));
    // No pointer event arrives in this step, so nothing new is sent and the stick keeps its last
    // value.
    tw.Step();
    EXPECT_VEC_NEAR(Stick(), Vector2(0, 20));  // held until the next movement
    Touch(0, TouchPhase::Ended, {650, 380});
    tw.Step();
    EXPECT_EQ(Stick(), Vector2(0, 0));
    EXPECT_EQ(Placed(pad), Vector2(0, 0));
    EXPECT_EQ(pad->m_PointerDownPos, Vector2(0, 0));

    // Lifted, it no longer follows pointer movement, nor presses that miss it.
    Touch(1, TouchPhase::Began, {100, 100});
    // Screen (100, 100) is canvas-local (-540, -260), far outside the pad's 50 units to each side.
    tw.Step();
    Touch(1, TouchPhase::Moved, {130, 100});
    tw.Step();
    EXPECT_EQ(Stick(), Vector2(0, 0));
    EXPECT_EQ(Placed(pad), Vector2(0, 0));
    Touch(1, TouchPhase::Ended, {130, 100});
    tw.Step();

    // A second press on the pad works like the first.
    Touch(2, TouchPhase::Began, {600, 340});
    // Canvas-local (-40, -20) is off-centre but still on the pad. The later move of 10 down is
    // measured from this press, which gives (0, -10).
    tw.Step();
    Touch(2, TouchPhase::Moved, {600, 330});
    tw.Step();
    EXPECT_VEC_NEAR(Stick(), Vector2(0, -10));
    Touch(2, TouchPhase::Ended, {600, 330});
    tw.Step();
    EXPECT_EQ(Stick(), Vector2(0, 0));
}

TEST_F(IsolatedTrackpadTest, UiEventsAreIgnored) {
    auto* pad = Make();
    PointerEventData e;
    e.position = {640, 360};
    // The handlers are called directly. A pad driven by UI events would send a step of 20 here,
    // but the isolated setting makes it drop them.
    pad->OnPointerDown(e);
    e.position = {660, 360};
    pad->OnDrag(e);
    EXPECT_EQ(Stick(), Vector2(0, 0));
    EXPECT_EQ(Placed(pad), Vector2(0, 0));
}

TEST_F(IsolatedTrackpadTest, TheMouseActsAsThePointerInExactMode) {
    auto* pad = Make({0, 0}, OnScreenBehaviour::ExactPositionWithStaticOrigin);
    // The press point is canvas-local (20, 0). Exact mode measures from the pad's start position,
    // not from the press, so the press by itself already sends 20.
    MoveMouse({660, 360});
    tw.Step();
    PressMouse(MouseButton::Left, true);
    tw.Step();
    EXPECT_VEC_NEAR(Stick(), Vector2(20, 0));  // the begin step already moves
    // This is 100 units above the pad's start, which the range of 50 cuts to (0, 50). The x offset
    // of the press is gone because the offset is not accumulated.
    MoveMouse({640, 460});
    tw.Step();
    EXPECT_VEC_NEAR(Stick(), Vector2(0, 50));  // offset from the start, clamped
    EXPECT_VEC_NEAR(Placed(pad), Vector2(0, 50));
    PressMouse(MouseButton::Left, false);
    tw.Step();
    EXPECT_EQ(Stick(), Vector2(0, 0));
    MoveMouse({700, 360});
    tw.Step();
    EXPECT_EQ(Stick(), Vector2(0, 0));
}

TEST_F(IsolatedTrackpadTest, AGivenDownActionIsKeptAndANonPointerPressesAtTheScreenOrigin) {
    auto down = std::make_unique<InputAction>("Down", InputActionType::Button);
    down->AddBinding("<Keyboard>/space");
    // Covers the screen's bottom-left corner.
    auto* pad = Make({-600, -320}, OnScreenBehaviour::RelativePositionWithStaticOrigin, std::move(down));
    // One binding instead of the default four shows that the pad added nothing to the action it
    // was given.
    EXPECT_EQ(pad->m_PointerDownAction->bindings().size(), 1u);
    // A key carries no pointer position, so the press counts as screen (0, 0), which is
    // canvas-local (-640, -360). The pad is centred on (-600, -320) and reaches 50 units each way,
    // so that point lies on it.
    PressKey(Key::Space, true);
    tw.Step();
    EXPECT_EQ(pad->m_PointerDownPos, Vector2(-640, -360));
    // The move is 10 pixels from the assumed press point, so the stick gets 10 and the pad shifts
    // from -600 to -590.
    MoveMouse({10, 0});
    tw.Step();
    EXPECT_VEC_NEAR(Stick(), Vector2(10, 0));
    EXPECT_VEC_NEAR(Placed(pad), Vector2(-590, -320));
    PressKey(Key::Space, false);
    tw.Step();
    EXPECT_EQ(Stick(), Vector2(0, 0));
    EXPECT_EQ(Placed(pad), Vector2(-600, -320));
}

}  // namespace
