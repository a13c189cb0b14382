/*
 * Exercises the touch controls one by one: camera pad, input blocker, trackpad, one-axis stick,
 * touch buttons, pressed look and touch forwarding. Most tests call the pointer handlers directly
 * with hand-made events and then read the virtual gamepad, while a few send real mouse or key
 * input through the engine. Controls that write to a device are built by AddControl, which sets
 * their path and behaviour before activating them. The lock count and the game-controls instances
 * are static, so the base fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/VirtualDevices.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/input/ButtonPress.h"
#include "game/core/input/JoystickCamera.h"
#include "game/core/input/OnScreenTrackpad.h"
#include "game/core/input/RedirectTouch.h"
#include "tests/game/core/input/InputTestSupport.h"

using eng::Vector2;
using namespace eng::input;
using eng::ui::PointerEventData;

namespace {

// Passed explicitly where the expected value depends on the frame time, so that the sums in the
// comparisons hold.
constexpr float kDt = 1.0f / 60.0f;

class TouchControlsTest : public input_test::InputFixture {
protected:
    // A canvas (scale 1 on 1280x720: canvas-local = screen - (640, 360)) with one child control.
    template <class T>
    T* AddControl(const std::string& path, OnScreenBehaviour behaviour = OnScreenBehaviour::RelativePositionWithStaticOrigin) {
        eng::GameObject* canvas = tw.Create("Canvas");
        canvas->AddComponent<eng::ui::Canvas>();
        eng::GameObject* o = tw.Create("Control", canvas);
        o->AddComponent<eng::ui::RectTransform>()->SetSizeDelta({100, 100});
        // The control is added while its object is inactive, so the path and behaviour are in
        // place when it is enabled.
        o->SetActive(false);
        T* c = o->AddComponent<T>();
        c->m_ControlPath = path;
        c->m_Behaviour = behaviour;
        o->SetActive(true);
        tw.Step();
        return c;
    }
    // Makes an event that carries only a screen position. The tests reuse one event and move it,
    // as the UI would during a drag.
    static PointerEventData At(Vector2 screen) {
        PointerEventData e;
        e.position = screen;
        return e;
    }
    // The controls write to a virtual gamepad, and this reads back what they last sent.
    static Vector2 Stick() { return VirtualGamepad().RightStick(); }
};

// Float arithmetic of the shaping (0.02 × 10 × 50) lands within a few ulps of the exact value.
#define EXPECT_VEC_NEAR(a, b)                      \
    do {                                           \
        Vector2 _a = (a), _b = (b);                \
        EXPECT_NEAR(_a.x, _b.x, 1e-4f) << #a;      \
        EXPECT_NEAR(_a.y, _b.y, 1e-4f) << #a;      \
    } while (0)

TEST_F(TouchControlsTest, CameraPadOutputFollowsWholePixelMovesAndDecays) {
    eng::GameObject* knob = tw.Create("Knob");
    knob->transform().SetPosition({100, 100, 0});
    eng::GameObject* pad = tw.Create("Pad");
    auto* cam = pad->AddComponent<JoystickCamera>();
    cam->_handle = &knob->transform();
    // This step lets the pad take the knob's start of (100, 100) as its reference, so the next one
    // sees a move of 2 and not of 102.
    tw.Step(1, kDt);

    knob->transform().SetPosition({102, 100, 0});
    tw.Step(1, kDt);
    // Two pixels in one frame give 2 * 75 / 60 = 2.5.
    EXPECT_NEAR(cam->GetPosition().x, 2.5f, 1e-5f);
    EXPECT_FLOAT_EQ(cam->GetPosition().y, 0.0f);
    tw.Step(1, kDt);
    // Without movement the output shrinks by the factor 1 - 25/60 in each frame: 2.5 becomes about
    // 1.458, then about 0.851.
    EXPECT_NEAR(cam->GetPosition().x, 2.5f * (1 - 25.0f / 60.0f), 1e-5f);
    tw.Step(1, kDt);
    EXPECT_NEAR(cam->GetPosition().x, 2.5f * std::pow(1 - 25.0f / 60.0f, 2.0f), 1e-5f);

    // Sub-pixel moves count only once the nearest whole pixel changes.
    knob->transform().SetPosition({102.3f, 100, 0});
    tw.Step(1, kDt);
    // 102.3 still rounds to 102, so the frame counts as motionless. The output decays a third time
    // and the stored reference stays at 102.
    EXPECT_NEAR(cam->GetPosition().x, 2.5f * std::pow(1 - 25.0f / 60.0f, 3.0f), 1e-5f);
    EXPECT_FLOAT_EQ(cam->_pointer.x, 102.0f);
    knob->transform().SetPosition({102.6f, 100, 0});
    tw.Step(1, kDt);
    // 102.6 rounds to 103, so the move counts now, but with its unrounded length from the
    // reference: 102.6 - 102 = 0.6, which gives 0.75. The new value replaces the decayed one and
    // is not added to it.
    EXPECT_NEAR(cam->GetPosition().x, 0.6f * 75.0f / 60.0f, 1e-4f);

    // The knob jumps far after the lock, and the output must still be zero, not the jump and not
    // the rest of the decay.
    cam->Lock();
    knob->transform().SetPosition({200, 300, 0});
    tw.Step(1, kDt);
    EXPECT_EQ(cam->GetPosition(), Vector2(0, 0));
}

TEST_F(TouchControlsTest, CameraPadPressMovesTheKnobWithoutOutput) {
    eng::GameObject* knob = tw.Create("Knob");
    auto* cam = tw.Create("Pad")->AddComponent<JoystickCamera>();
    cam->_handle = &knob->transform();
    tw.Step(1, kDt);
    PointerEventData e = At({400, 300});
    // The knob jumps from the origin to (400, 300). Taken as a drag, that would send 400 * 75 / 60
    // = 500 on x, so the press has to move the reference along with the knob.
    cam->OnPointerDown(e);
    tw.Step(1, kDt);
    EXPECT_EQ(knob->transform().Position(), eng::Vector3(400, 300, 0));
    EXPECT_EQ(cam->GetPosition(), Vector2(0, 0));
    e.position = {404, 300};
    cam->OnDrag(e);
    tw.Step(1, kDt);
    // Four pixels from the press point give 4 * 75 / 60 = 5.
    EXPECT_NEAR(cam->GetPosition().x, 5.0f, 1e-5f);
}

TEST_F(TouchControlsTest, BlockerFollowsTheLockCount) {
    eng::GameObject* blocker = tw.Create("Blocker");
    blocker->AddComponent<InputLockObject>();
    EXPECT_FALSE(blocker->ActiveSelf());  // no locks: starts hidden
    // The rows run in order on one shared count that starts at 0, so each depends on those before
    // it. A lock shows the blocker whatever the count, and an unlock hides it when the count
    // arrives at exactly 0, as from 1 to 0 in the last row.
    struct Step {
        bool lock;
        int count;
        bool shown;
    } steps[] = {
        {false, -1, false},  // unlock without a lock
        {true, 0, true},     // a lock shows it even at 0
        {false, -1, true},   // 0 to -1 hides nothing
        {true, 0, true},  {true, 1, true}, {false, 0, false},
    };
    for (const Step& s : steps) {
        if (s.lock) InputLockObject::Lock();
        else InputLockObject::Unlock();
        EXPECT_EQ(InputLockObject::_lockCount, s.count);
        EXPECT_EQ(blocker->ActiveSelf(), s.shown) << s.count;
    }
}

TEST_F(TouchControlsTest, InputLockHoldsALockWhileEnabledAndTheNewestBlockerWins) {
    // The Ref turns false once its object is destroyed, which a plain pointer could not show.
    eng::Ref<eng::GameObject> first = tw.Create("First");
    first->AddComponent<InputLockObject>();
    eng::GameObject* second = tw.Create("Second");
    second->AddComponent<InputLockObject>();
    tw.Step();
    EXPECT_FALSE(first);  // destroyed
    EXPECT_EQ(InputLockObject::Instance.Get(), second->GetComponent<InputLockObject>());

    // Adding the component takes the lock at once and disabling it gives the lock back, so no step
    // is needed before either check.
    auto* lock = tw.Create("Popup")->AddComponent<InputLock>();
    EXPECT_TRUE(second->ActiveSelf());
    lock->SetEnabled(false);
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(InputLockObject::_lockCount, 0);
}

TEST_F(TouchControlsTest, TrackpadSendsEachDragStepShapedAndZeroOnRelease) {
    auto* pad = AddControl<OnScreenTrackpad>("<Gamepad>/rightStick");
    PointerEventData e = At({640, 360});
    pad->OnPointerDown(e);
    // The press switches off the drag threshold for this pointer, so even the first few pixels
    // arrive as a drag.
    EXPECT_FALSE(e.useDragThreshold);
    e.position = {650, 360};
    pad->OnDrag(e);
    EXPECT_VEC_NEAR(Stick(), Vector2(10, 0));
    // Each drag event sends the movement since the one before, so an event at the same place sends
    // zero.
    pad->OnDrag(e);  // no further movement
    EXPECT_EQ(Stick(), Vector2(0, 0));
    // The step is (0, 100) from the last event. Divided by the range of 50 it is past the end of
    // the curve, so the output stops at 50.
    e.position = {650, 460};  // 100 units: the curve saturates at the range
    pad->OnDrag(e);
    EXPECT_VEC_NEAR(Stick(), Vector2(0, 50));
    // The pad is placed at its start plus the last shaped step, not at the sum of the steps, so
    // the earlier 10 on x is gone.
    EXPECT_VEC_NEAR(pad->GetComponent<eng::ui::RectTransform>()->anchoredPosition(), Vector2(0, 50));
    pad->OnPointerUp(e);
    EXPECT_EQ(Stick(), Vector2(0, 0));
    EXPECT_EQ(pad->GetComponent<eng::ui::RectTransform>()->anchoredPosition(), Vector2(0, 0));
}

TEST_F(TouchControlsTest, TrackpadInExactModeSendsTheClampedOffsetWithoutTheCurve) {
    auto* pad = AddControl<OnScreenTrackpad>("<Gamepad>/rightStick", OnScreenBehaviour::ExactPositionWithStaticOrigin);
    // On this curve a 20 unit offset would be 20 / 50 = 0.4 in and 0.04 out, which is 2 units.
    // Receiving the full 20 below shows that exact mode leaves the curve out.
    pad->_curve = eng::ui::ResponseCurve::Linear(0, 0, 1, 0.1f);  // would shrink every step
    PointerEventData e = At({660, 360});
    pad->OnPointerDown(e);  // the begin step already moves
    EXPECT_EQ(Stick(), Vector2(20, 0));
    // The offset from the pad's start is 100 up, cut to the range of 50.
    e.position = {640, 460};
    pad->OnDrag(e);
    EXPECT_VEC_NEAR(Stick(), Vector2(0, 50));
}

TEST_F(TouchControlsTest, OneAxisStickClampsToTheRange) {
    auto* stick = AddControl<OnScreen1dStick>("<Gamepad>/rightStick/y");
    // dy is the vertical drag in pixels and sent is the value expected on the stick. Up to 50 they
    // match; beyond that the value stays at the limit with the sign of the drag, so -120 gives
    // -50.
    struct Case {
        float dy;
        float sent;
    } cases[] = {{20, 20}, {50, 50}, {80, 50}, {-30, -30}, {-120, -50}};
    for (const Case& c : cases) {
        PointerEventData e = At({640, 360});
        stick->OnPointerDown(e);
        // The pointer also moves 60 to the right. The stick must ignore that, which the zero x of
        // its position below confirms.
        e.position = {700, 360 + c.dy};
        stick->OnDrag(e);
        EXPECT_FLOAT_EQ(Stick().y, c.sent) << c.dy;
        EXPECT_EQ(stick->GetComponent<eng::ui::RectTransform>()->anchoredPosition(), Vector2(0, c.sent));
        // The release returns the stick to zero, so the next row starts from rest.
        stick->OnPointerUp(e);
        EXPECT_FLOAT_EQ(Stick().y, 0.0f);
    }
}

TEST_F(TouchControlsTest, ControlOutsideACanvasLogsItsLineAndSendsNothing) {
    // Neither object has a canvas above it. Each class logs the line with its own name, and the 20
    // pixel drag must not reach the gamepad.
    eng::GameObject* o = tw.Create("Loose");
    auto* pad = o->AddComponent<OnScreenTrackpad>();
    pad->m_ControlPath = "<Gamepad>/rightStick";
    auto* stick = tw.Create("Loose1d")->AddComponent<OnScreen1dStick>();
    stick->m_ControlPath = "<Gamepad>/rightStick";
    tw.Step();
    PointerEventData e = At({10, 10});
    pad->OnPointerDown(e);
    e.position = {30, 10};
    pad->OnDrag(e);
    stick->OnDrag(e);
    EXPECT_TRUE(eng::Log::Contains("OnScreenTrackpad needs to be attached as a child to a UI Canvas to function properly."));
    EXPECT_TRUE(eng::Log::Contains("OnScreen1dStick needs to be attached as a child to a UI Canvas to function properly."));
    EXPECT_EQ(Stick(), Vector2(0, 0));
}

TEST_F(TouchControlsTest, TrackpadDrivenByTheMouseActingAsAFinger) {
    auto* pad = AddControl<OnScreenTrackpad>("<Mouse>/delta");
    // Here the events come from the simulated mouse by way of the UI and not from direct calls, so
    // the control gets an image for the pointer to land on.
    pad->gameObject().AddComponent<eng::ui::Image>();
    GameControls& gc = InputProvider::GameControls();
    tw.Step();
    MoveMouse({640, 360});
    PressMouse(MouseButton::Left, true);
    tw.Step();
    MoveMouse({644, 360});
    tw.Step();
    // The virtual mouse's delta (4, 0) beside the real mouse's own (4, 0): the Mouse action follows one.
    EXPECT_FLOAT_EQ(VirtualMouse().delta.x, 4.0f);
    // The action scales the delta by 0.15, so 4 pixels read as 0.6. Adding the real and the
    // virtual mouse together would give 1.2.
    EXPECT_NEAR(gc.Player().Mouse()->ReadValue<Vector2>().x, 4 * 0.15f, 1e-6f);
    PressMouse(MouseButton::Left, false);
    tw.Step();
    EXPECT_EQ(VirtualMouse().delta, Vector2(0, 0));
}

TEST_F(TouchControlsTest, TouchButtonRaisesOnPressedOncePerPressOnTheTouchInstance) {
    eng::GameObject* o = tw.Create("HitButton");
    auto* hit = o->AddComponent<HitButton>();
    int pressed = 0;
    hit->OnPressed.runtime += [&] { ++pressed; };
    ASSERT_NE(Controls::GameControls(), nullptr);
    EXPECT_NE(Controls::GameControls(), &InputProvider::GameControls());  // its own instance
    EXPECT_TRUE(Controls::GameControls()->Player().enabled());
    PressKey(Key::LeftCtrl, true);
    // The key stays down for three steps, and the event must still be raised once, at the start of
    // the press.
    tw.Step(3);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(hit->IsHolded());
    EXPECT_TRUE(InputProvider::GameControls().Player().Hit()->IsPressed());  // the shared one too
    PressKey(Key::LeftCtrl, false);
    tw.Step();
    EXPECT_FALSE(hit->IsHolded());
    // The second press comes after the button is disabled, so the count stays at 1.
    hit->SetEnabled(false);
    PressKey(Key::LeftCtrl, true);
    tw.Step();
    EXPECT_EQ(pressed, 1);
}

TEST_F(TouchControlsTest, PressedLookEasesTowardThePressedState) {
    eng::GameObject* o = tw.Create("Jump");
    // The image with its idle sprite and the jump button are added before the object goes active,
    // so the pressed look finds both when it starts.
    o->SetActive(false);
    auto* img = o->AddComponent<eng::ui::Image>();
    img->sprite = "ui/jump.png";
    o->AddComponent<JumpButton>();
    auto* look = o->AddComponent<ButtonPress>();
    look->_pressedSprite = "ui/jump_pressed.png";
    o->SetActive(true);
    tw.Step(1, kDt);
    // This is the default pressed colour, and the expected alpha values below are derived from it.
    EXPECT_FLOAT_EQ(look->_pressedColor.a, 0.5f);
    PressKey(Key::Space, true);
    tw.Step(1, kDt);
    EXPECT_EQ(img->sprite, "ui/jump_pressed.png");
    // The alpha moves a quarter of the way from 1 to 0.5 and arrives at 0.875. The scale goes the
    // same share of the way from 1 to 0.85, which is 0.9625. The sprite, in contrast, changes at
    // once.
    EXPECT_NEAR(img->color.a, 1 - 0.5f * 0.25f, 1e-5f);  // t = 15/60
    EXPECT_NEAR(o->transform().LocalScale().x, 1 - 0.15f * 0.25f, 1e-5f);
    PressKey(Key::Space, false);
    tw.Step(1, kDt);
    EXPECT_EQ(img->sprite, "ui/jump.png");
    // After one frame of release the alpha is on its way back to 1, so the test asks only that it
    // has risen above 0.875.
    EXPECT_GT(img->color.a, 1 - 0.5f * 0.25f);
}

// Counts the pointer events passed on to it.
class DownCounter : public eng::Component, public eng::ui::IPointerDownHandler {
    ENG_COMPONENT(DownCounter, eng::Component)
public:
    int downs = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
};

TEST_F(TouchControlsTest, RedirectTouchPassesOnlyToMatchingHandlers) {
    eng::GameObject* target = tw.Create("Target");
    auto* counter = target->AddComponent<DownCounter>();
    auto* redirect = tw.Create("Redirect")->AddComponent<RedirectTouch>();
    // The three targets cover the three outcomes: one with the right handler, one without it, and
    // the forwarder itself. The last two resolve to null, and their events are dropped.
    redirect->IPointerDownTargetO = target;
    redirect->IPointerUpTargetO = target;  // has no up handler
    redirect->IDragTargetO = &redirect->gameObject();  // itself: must not loop
    PointerEventData e;
    redirect->OnPointerDown(e);
    redirect->OnPointerUp(e);
    redirect->OnDrag(e);
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(redirect->IPointerUpTarget(), nullptr);
    EXPECT_EQ(redirect->IDragTarget(), nullptr);
}

}  // namespace

namespace {

// Counts every pointer event that reaches it.
class TouchCounter : public eng::Component,
                     public eng::ui::IPointerDownHandler,
                     public eng::ui::IPointerUpHandler,
                     public eng::ui::IDragHandler {
    ENG_COMPONENT(TouchCounter, eng::Component)
public:
    int downs = 0, ups = 0, drags = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerUp(PointerEventData&) override { ++ups; }
    void OnDrag(PointerEventData&) override { ++drags; }
};

RedirectTouch* Forwarder(testing_support::TestWorld& tw, const char* name) {
    return tw.Create(name)->AddComponent<RedirectTouch>();
}
// Sets the target for all three kinds of event, so a chain or loop built with it has the same
// shape for each.
void PointAll(RedirectTouch* from, eng::GameObject* to) {
    from->IPointerDownTargetO = to;
    from->IPointerUpTargetO = to;
    from->IDragTargetO = to;
}
// Calls the three handlers directly, once each, so every counter at the end of a chain should read
// exactly 1.
void SendAll(RedirectTouch* r) {
    PointerEventData e;
    r->OnPointerDown(e);
    r->OnPointerUp(e);
    r->OnDrag(e);
}

TEST_F(TouchControlsTest, RedirectTouchChainsPassEachEventOnceToTheEnd) {
    RedirectTouch* a = Forwarder(tw, "A");
    RedirectTouch* b = Forwarder(tw, "B");
    eng::GameObject* c = tw.Create("C");
    auto* counter = c->AddComponent<TouchCounter>();
    // A passes to B, and B to C. A count of 0 would mean that the chain broke at B, and 2 that an
    // event was passed on twice.
    PointAll(a, &b->gameObject());
    PointAll(b, c);
    SendAll(a);
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(counter->ups, 1);
    EXPECT_EQ(counter->drags, 1);
}

TEST_F(TouchControlsTest, RedirectTouchLoopsStopWithoutRepeating) {
    RedirectTouch* a = Forwarder(tw, "A");
    RedirectTouch* b = Forwarder(tw, "B");
    // B's object also holds a handler, behind its forwarder: a loop A -> B -> A reaches nothing
    // twice and ends.
    PointAll(a, &b->gameObject());
    PointAll(b, &a->gameObject());
    // Added after the forwarder, so the forwarder comes first among the handlers on B's object and
    // takes the event in place of this counter.
    auto* behind = b->gameObject().AddComponent<TouchCounter>();
    // The loop is entered from both ends, since each forwarder has to stop when the event would
    // come back to it.
    SendAll(a);
    SendAll(b);
    EXPECT_EQ(behind->downs, 0);
    EXPECT_EQ(behind->drags, 0);

    // Pointed at its own object, a forwarder passes to the next handler there.
    RedirectTouch* self = Forwarder(tw, "Self");
    // Unlike a forwarder alone on its object, this one has another handler beside it, so pointing
    // at itself has somewhere to go and each event arrives once.
    auto* own = self->gameObject().AddComponent<TouchCounter>();
    PointAll(self, &self->gameObject());
    SendAll(self);
    EXPECT_EQ(own->downs, 1);
    EXPECT_EQ(own->ups, 1);
    EXPECT_EQ(own->drags, 1);
}

}  // namespace
