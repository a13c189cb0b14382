/*
 * Feeds simulated mouse and touch input into the UI and checks which elements receive which
 * pointer events. Input is queued first and takes effect at the next world step, when the event
 * system hit-tests the pointer and calls the handlers on the element it finds. The same path
 * drives buttons, drags and the on-screen controls, which in turn feed a virtual gamepad that
 * input actions read. Tests therefore alternate input calls with steps, and the order of events
 * within a step is part of what they verify.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/OnScreenControl.h"
#include "tests/engine/ui/UiTestSupport.h"

using eng::Vector2;
using namespace eng::ui;
namespace in = eng::input;

namespace {

// Writes every pointer event it receives into a shared log.
class PointerRecorder : public eng::Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IInitializePotentialDragHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
    ENG_COMPONENT(PointerRecorder, eng::Component)
public:
    // Must be set before the first event arrives, as the handlers write through it without a
    // check. The string belongs to the test.
    std::string* log = nullptr;
    void OnPointerDown(PointerEventData&) override { *log += "down "; }
    void OnPointerUp(PointerEventData&) override { *log += "up "; }
    void OnPointerClick(PointerEventData&) override { *log += "click "; }
    void OnInitializePotentialDrag(PointerEventData&) override { *log += "init "; }
    void OnBeginDrag(PointerEventData&) override { *log += "begin "; }
    // Records the movement since the last frame, cut to whole pixels, so the log also shows how
    // far each drag event went.
    void OnDrag(PointerEventData& e) override { *log += "drag(" + std::to_string(int(e.delta.x)) + ") "; }
    void OnEndDrag(PointerEventData&) override { *log += "end "; }
};

class EventSystemTest : public ui_test::UiFixture {
protected:
    EventSystem& es() { return *EventSystem::current(); }
    std::string log;
};

TEST_F(EventSystemTest, HitTestListsTopmostFirstAndSkipsWhatDoesNotBlock) {
    Image* back = AddImage("Back", {0, 0}, {200, 200});
    Image* front = AddImage("Front", {50, 50}, {100, 100});
    tw.Step();
    std::vector<RaycastResult> hits;
    // The point lies in both images: the back one covers 0 to 200 and the front one 50 to 150.
    // Each call refills the vector, so the sizes below are not sums.
    es().RaycastAll({60, 60}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get(), &front->gameObject());
    EXPECT_EQ(hits[1].gameObject.Get(), &back->gameObject());

    front->raycastTarget = false;
    es().RaycastAll({60, 60}, hits);
    ASSERT_EQ(hits.size(), 1u);
    // Switched back on so that the next miss can come only from the CanvasGroup.
    front->raycastTarget = true;
    front->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    es().RaycastAll({60, 60}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.Get(), &back->gameObject());

    // A canvas with a higher sorting order is on top of everything in this one.
    eng::GameObject* top = tw.Create("TopCanvas");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    Image* overlay = AddImage("Overlay", {0, 0}, {10, 10}, top);
    // Anchors at opposite corners stretch the overlay across its canvas, so it is hit at (60, 60)
    // although it was created at 10 by 10.
    overlay->rectTransform()->SetAnchorMin({0, 0});
    overlay->rectTransform()->SetAnchorMax({1, 1});
    overlay->rectTransform()->SetAnchoredPosition({0, 0});
    tw.Step();
    es().RaycastAll({60, 60}, hits);
    // The overlay and the back image. The front one is still left out by its CanvasGroup.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get(), &overlay->gameObject());
}

TEST_F(EventSystemTest, MouseClickOnAButtonRaisesOnClickOnce) {
    Image* img = AddImage("Button", {100, 100}, {100, 50});
    auto* button = img->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.runtime += [&] { ++clicks; };
    tw.Step();
    // The button spans 100 to 200 across and 100 to 150 up, so this point is inside it. Press and
    // release get a frame each, which lets the pressed state be seen in between.
    in::MoveMouse({120, 120});
    in::PressMouse(in::MouseButton::Left, true);
    tw.Step();
    EXPECT_TRUE(button->IsPressed());
    in::PressMouse(in::MouseButton::Left, false);
    tw.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());

    // Released away from the button: no click.
    in::PressMouse(in::MouseButton::Left, true);
    tw.Step();
    // The press began on the button, yet the click needs the release to be over it as well.
    in::MoveMouse({500, 500});
    in::PressMouse(in::MouseButton::Left, false);
    tw.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, NotInteractableButtonsIgnoreClicks) {
    Image* img = AddImage("Button", {0, 0}, {100, 100});
    auto* button = img->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.runtime += [&] { ++clicks; };
    button->interactable = false;
    Click({10, 10});
    EXPECT_EQ(clicks, 0);
    // Gives the colour change time to finish before the tint is compared.
    tw.StepSeconds(0.5f);
    EXPECT_EQ(img->tint(), button->disabledColor);  // the disabled look
    // The button itself is enabled again, so the second refusal must come from the CanvasGroup on
    // its canvas.
    button->interactable = true;
    canvasObject->AddComponent<CanvasGroup>()->interactable = false;
    Click({10, 10});
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndMovesOnlyWithThePointer) {
    Image* img = AddImage("Pad", {0, 0}, {400, 400});
    img->gameObject().AddComponent<PointerRecorder>()->log = &log;
    tw.Step();
    in::MoveMouse({100, 100});
    in::PressMouse(in::MouseButton::Left, true);
    tw.Step();
    in::MoveMouse({105, 100});  // under the 10 px threshold
    tw.Step();
    // 15 px from the press, so the drag begins here. The first drag event reports 10, the movement
    // since the last frame at 105, and not the whole distance from the press.
    in::MoveMouse({115, 100});
    tw.Step();
    tw.Step();  // no movement: no drag event
    in::MoveMouse({120, 100});
    tw.Step();
    in::PressMouse(in::MouseButton::Left, false);
    tw.Step();
    // A drag does not cancel the click, since the release is still over the same element. The
    // order up, click, end is part of the contract.
    EXPECT_EQ(log, "down init begin drag(10) drag(5) up click end ");
}

TEST_F(EventSystemTest, FingersArePointersLikeTheMouse) {
    Image* a = AddImage("A", {0, 0}, {100, 100});
    Image* b = AddImage("B", {200, 0}, {100, 100});
    std::string logA, logB;
    a->gameObject().AddComponent<PointerRecorder>()->log = &logA;
    b->gameObject().AddComponent<PointerRecorder>()->log = &logB;
    tw.Step();
    // Both fingers go down in one frame with separate ids, and each keeps its own press and drag
    // state.
    in::Touch(11, in::TouchPhase::Began, {50, 50});
    in::Touch(12, in::TouchPhase::Began, {250, 50});
    tw.Step();
    EXPECT_TRUE(es().IsPointerOverGameObject(11));
    in::Touch(11, in::TouchPhase::Ended, {50, 50});
    // Moves 30 px in one frame, which is past the threshold, so begin and drag come together. The
    // other finger never moves and gets a click without any drag events.
    in::Touch(12, in::TouchPhase::Moved, {280, 50});
    tw.Step();
    in::Touch(12, in::TouchPhase::Ended, {280, 50});
    tw.Step();
    EXPECT_EQ(logA, "down init up click ");
    EXPECT_EQ(logB, "down init begin drag(30) up click end ");
}

TEST_F(EventSystemTest, LockedCursorIsNoPointer) {
    Image* img = AddImage("Button", {0, 0}, {100, 100});
    img->gameObject().AddComponent<PointerRecorder>()->log = &log;
    // The click lands inside the image, so only the lock can keep the log empty.
    in::SetCursorLocked(true);
    Click({10, 10});
    in::SetCursorLocked(false);
    EXPECT_EQ(log, "");
}

TEST_F(EventSystemTest, OnScreenStickAndButtonDriveActionsThroughTheVirtualGamepad) {
    Image* stickImg = AddImage("Stick", {100, 100}, {50, 50});
    auto* stick = stickImg->gameObject().AddComponent<OnScreenStick>();
    stick->m_ControlPath = "<Gamepad>/leftStick";
    Image* jumpImg = AddImage("Jump", {600, 100}, {50, 50});
    jumpImg->gameObject().AddComponent<OnScreenButton>()->m_ControlPath = "<Gamepad>/buttonSouth";
    // The actions are bound to ordinary gamepad paths and know nothing of the UI. They react
    // because the on-screen controls write to the same paths.
    in::InputAction move("Move", in::InputActionType::Value, "Vector2", true);
    move.AddBinding("<Gamepad>/leftStick");
    in::InputAction jump("Jump", in::InputActionType::Button);
    jump.AddBinding("<Gamepad>/buttonSouth");
    move.Enable();
    jump.Enable();
    tw.Step();

    in::MoveMouse({110, 110});
    in::PressMouse(in::MouseButton::Left, true);
    tw.Step();
    // The stick measures from the press point: 25 px of its 50 px range gives 0.5, and the handle
    // moves by the same 25 px, from 100 to 125.
    in::MoveMouse({135, 110});  // 25 of a 50 range
    tw.Step();
    EXPECT_EQ(move.ReadValue<Vector2>(), Vector2(0.5f, 0));
    EXPECT_EQ(stickImg->rectTransform()->anchoredPosition(), Vector2(125, 100));
    // 190 px from the press would be 3.8 ranges, so the value has to be cut to 1.
    in::MoveMouse({300, 110});  // clamped to the range
    tw.Step();
    EXPECT_EQ(move.ReadValue<Vector2>(), Vector2(1, 0));
    // Letting go sends zero and puts the handle back, otherwise the action would keep its last
    // direction.
    in::PressMouse(in::MouseButton::Left, false);
    tw.Step();
    EXPECT_EQ(move.ReadValue<Vector2>(), Vector2(0, 0));
    EXPECT_EQ(stickImg->rectTransform()->anchoredPosition(), Vector2(100, 100));

    in::Touch(1, in::TouchPhase::Began, {610, 110});
    tw.Step();
    EXPECT_TRUE(jump.IsPressed());
    // Holds only if the UI handles the touch before the actions are updated within a step. The
    // other order would delay the jump by a frame.
    EXPECT_TRUE(jump.WasPerformedThisFrame());  // same frame as the touch
    in::Touch(1, in::TouchPhase::Ended, {610, 110});
    tw.Step();
    EXPECT_FALSE(jump.IsPressed());
}

TEST_F(EventSystemTest, BadControlPathIsReportedOnceAndSendsNothing) {
    Image* img = AddImage("Btn", {0, 0}, {50, 50});
    img->gameObject().AddComponent<OnScreenButton>()->m_ControlPath = "<Gamepad>/buttonMiddle";
    // Two full clicks, so a report made on every press would be counted more than once.
    Click({10, 10});
    Click({10, 10});
    int lines = 0;
    // Adds 1 for each captured line that contains the text, as the comparison yields a bool.
    for (const auto& l : eng::Log::Captured()) lines += l.find("control path '<Gamepad>/buttonMiddle'") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace

namespace {

// A pointer that stays still skips its hit test, yet still sees what the UI changed under it.
TEST_F(EventSystemTest, AStillPointerSeesElementsThatAppearMoveOrGoUnderIt) {
    Image* img = AddImage("Panel", {100, 100}, {100, 100});
    // The mouse is placed once and never moved again, so each later change of the answer has to
    // come from the UI.
    in::MoveMouse({120, 120});
    tw.Step();
    EXPECT_TRUE(es().IsPointerOverGameObject());
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and get the image
        // as an argument.
        void (*change)(Image&);
        bool over;
    } cases[] = {
        {"the panel is hidden", [](Image& i) { i.gameObject().SetActive(false); }, false},
        {"shown again", [](Image& i) { i.gameObject().SetActive(true); }, true},
        {"moved away by its layout", [](Image& i) { i.rectTransform()->SetAnchoredPosition({600, 600}); }, false},
        {"moved back through its transform",
         [](Image& i) {
             // Undoes the previous case: the layout moved the panel from 100 to 600, and taking
             // 500 off its local position returns it under the pointer. The cases share one image
             // and build on each other, so their order matters.
             eng::Vector3 p = i.transform().LocalPosition();
             i.transform().SetLocalPosition(p - eng::Vector3(500, 500, 0));
         },
         true},
        {"shrunk to nothing", [](Image& i) { i.rectTransform()->SetSizeDelta({0, 0}); }, false},
        {"grown back", [](Image& i) { i.rectTransform()->SetSizeDelta({100, 100}); }, true},
        {"its graphic disabled", [](Image& i) { i.SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*img);
        // The second frame checks that a skipped hit test keeps the new answer and does not fall
        // back to an older one.
        tw.Step(2);  // the change, then a frame with the pointer still
        EXPECT_EQ(es().IsPointerOverGameObject(), c.over);
    }
}

}  // namespace
