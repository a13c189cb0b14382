/*
 * Drives the notification popup inside a scene built from JSON text. A fixture loads the scene and
 * steps one frame so that the popup registers itself in the static `_instance`; the tests then
 * open it through the static ShowNotificationS and press Accept or Close on the instance. Results
 * are read from which child objects are active, what their Text says and what reached the log. The
 * registration, the log capture and the time scale are global, so the fixture puts them back
 * around its tests. The last test uses no fixture, because it needs a world without a popup.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Graphic.h"
#include "game/core/ui/GUITimer.h"
#include "game/core/ui/Notification.h"
#include "game/core/ui/PopupOnAction.h"
#include "game/core/ui/PopupOnStart.h"
#include "tests/support/TestWorld.h"

namespace {

// The popup as the game scene builds it, with two icon templates.
const char* kPopupScene = R"({"name": "Popup", "objects": [
  {"id": "icons", "name": "Icons", "active": false, "children": [
    {"id": "iconA", "name": "IconA"}, {"id": "iconB", "name": "IconB"}]},
  {"id": "n", "name": "Notification", "components": [
    {"type": "TweenShowHideScale", "_holderGO": {"ref": "n"}},
    {"type": "Notification", "_tweenShowHideScale": {"ref": "n", "component": "TweenShowHideScale"},
     "_textUp": {"ref": "up", "component": "Text"}, "_textDown": {"ref": "down", "component": "Text"},
     "_textSingle": {"ref": "single", "component": "Text"}, "_buttonText": {"ref": "button", "component": "Text"},
     "_imageHolder": {"ref": "holder"}, "_closeButton": {"ref": "close"},
     "_closeTimer": {"ref": "timer", "component": "GUITimer"}}
  ], "children": [
    {"id": "up", "name": "Up", "components": [{"type": "Text"}]},
    {"id": "down", "name": "Down", "components": [{"type": "Text"}]},
    {"id": "single", "name": "Single", "components": [{"type": "Text"}]},
    {"id": "button", "name": "ButtonText", "components": [{"type": "Text", "text": "OK"}]},
    {"id": "holder", "name": "Holder"},
    {"id": "close", "name": "Close"},
    {"id": "timer", "name": "Timer", "components": [{"type": "Text"},
      {"type": "GUITimer", "_textField": {"ref": "timer", "component": "Text"}, "format": "%s"}]}
  ]}
]})";

class NotificationTest : public ::testing::Test {
protected:
    NotificationTest() {
        // The reset comes before the load, because a popup that finds another one registered
        // removes itself.
        Notification::ResetStatics();
        tw.engine().AddModule<eng::TweenModule>();
        tw.LoadSceneText(kPopupScene);
        tw.Step();
        popup = Notification::_instance.Get();
        // Capture starts after the load and the buffer is emptied, so Log::Contains sees only what
        // the test itself causes.
        eng::Log::Capture(true);
        eng::Log::ClearCaptured();
    }
    ~NotificationTest() override {
        eng::Log::Capture(false);
        // CloseTimerTest may leave the scale at 0, which would stop scaled time for the tests that
        // follow.
        eng::Time::SetTimeScale(1);
        // The destructor body runs before the members are destroyed, so the world and its popup
        // still exist here.
        Notification::ResetStatics();
    }
    eng::GameObject* O(const char* name) { return tw.FindInScene(name); }
    eng::ui::Text* T(const char* name) { return O(name)->GetComponent<eng::ui::Text>(); }
    // The bool from Alive() adds 1 or 0, so a child that is destroyed but still listed is not
    // counted.
    int HolderChildren() {
        int n = 0;
        for (eng::Transform* c : O("Holder")->transform().Children()) n += c->gameObject().Alive();
        return n;
    }

    testing_support::TestWorld tw;
    Notification* popup = nullptr;
};

TEST_F(NotificationTest, RegistersOnceAndStartsHidden) {
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(O("Notification")->ActiveSelf());
    // A second popup removes itself.
    tw.LoadSceneText(kPopupScene, "second.json");
    tw.Step();
    EXPECT_EQ(Notification::_instance.Get(), popup);
}

// The overload picks the form: one string goes to Single, a TwoTexts pair to Up and Down, and a
// second string before the callbacks relabels the button. The shows follow each other without a
// close, so each one also has to switch off the fields of the form before it.
TEST_F(NotificationTest, ShowsTheTextsOfEachForm) {
    Notification::ShowNotificationS(O("IconA"), "one", nullptr, nullptr, false);
    EXPECT_TRUE(O("Notification")->ActiveSelf());
    EXPECT_TRUE(O("Single")->ActiveSelf());
    EXPECT_FALSE(O("Up")->ActiveSelf());
    EXPECT_EQ(T("Single")->text, "one");
    // The last argument is false: the close button is there at once and the countdown stays
    // hidden.
    EXPECT_TRUE(O("Close")->ActiveSelf());
    EXPECT_FALSE(O("Timer")->ActiveSelf());

    Notification::ShowNotificationS(O("IconA"), "two", "Take", nullptr, nullptr, false);
    EXPECT_EQ(T("ButtonText")->text, "Take");
    Notification::ShowNotificationS(O("IconA"), Notification::TwoTexts{"top", "bottom"}, nullptr, nullptr, false);
    EXPECT_TRUE(O("Up")->ActiveSelf());
    EXPECT_TRUE(O("Down")->ActiveSelf());
    EXPECT_FALSE(O("Single")->ActiveSelf());
    EXPECT_EQ(T("Up")->text, "top");
    EXPECT_EQ(T("Down")->text, "bottom");

    // Hidden, the button text is its own again.
    popup->Close();
    // The object stays active until the hide tween ends; half a second outlasts it.
    tw.StepSeconds(0.5f);
    EXPECT_FALSE(O("Notification")->ActiveSelf());
    EXPECT_EQ(T("ButtonText")->text, "OK");
}

TEST_F(NotificationTest, ASecondPopupReplacesTheFirstAndTheFirstCountsAsClosed) {
    int accepts1 = 0, closes1 = 0, accepts2 = 0;
    Notification::ShowNotificationS(O("IconA"), "first", [&] { ++accepts1; }, [&] { ++closes1; }, false);
    tw.Step();
    EXPECT_EQ(HolderChildren(), 1);
    Notification::ShowNotificationS(O("IconB"), "second", [&] { ++accepts2; }, nullptr, false);
    // The step lets the replaced icon copy go before the holder is counted.
    tw.Step();
    EXPECT_EQ(closes1, 1) << "a caller waiting on the first popup hears it went";
    EXPECT_EQ(T("Single")->text, "second");
    EXPECT_EQ(HolderChildren(), 1) << "the first icon copy is gone";
    ASSERT_NE(popup->Icon(), nullptr);
    // rfind with position 0 can match only at the start, so this is a prefix test that allows a
    // suffix on the copy's name.
    EXPECT_EQ(popup->Icon()->Name().rfind("IconB", 0), 0u);
    popup->Accept();
    EXPECT_EQ(accepts1, 0);
    EXPECT_EQ(accepts2, 1);
}

TEST_F(NotificationTest, ADoublePressDuringTheHideRunsTheCallbackOnce) {
    int accepts = 0, closes = 0;
    Notification::ShowNotificationS(O("IconA"), "x", [&] { ++accepts; }, [&] { ++closes; }, false);
    popup->Accept();
    tw.Step(3);  // the hide tween is still running
    // Were the popup already hidden here, the second press would not land during the hide and the
    // counts below would prove nothing.
    ASSERT_TRUE(O("Notification")->ActiveSelf());
    popup->Accept();
    popup->Close();
    tw.StepSeconds(0.5f);
    EXPECT_EQ(accepts, 1);
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(O("Notification")->ActiveSelf());
}

// The close appears 3 s after the popup, also while the game is paused.
class CloseTimerTest : public NotificationTest, public ::testing::WithParamInterface<float> {};

// The parameter is the time scale. At 0 scaled time stands still, so the countdown has to run on
// unscaled time to pass both cases.
TEST_P(CloseTimerTest, TheCloseButtonAppearsAfterThreeSeconds) {
    eng::Time::SetTimeScale(GetParam());
    Notification::ShowNotificationS(O("IconA"), "wait", nullptr, nullptr, true);
    EXPECT_FALSE(O("Close")->ActiveSelf());
    EXPECT_TRUE(O("Timer")->ActiveSelf());
    EXPECT_EQ(T("Timer")->text, "3");
    // 2.9 * 60 gives 174 frames and the 12 below make 186, so the two checks stand at 2.9 s and
    // 3.1 s, on either side of the 3 s limit.
    tw.Step(int(2.9f * 60));
    EXPECT_FALSE(O("Close")->ActiveSelf());
    tw.Step(12);
    EXPECT_TRUE(O("Close")->ActiveSelf());
    EXPECT_FALSE(O("Timer")->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, CloseTimerTest, ::testing::Values(1.0f, 0.0f));

TEST_F(NotificationTest, PopupTriggersShowTheirTextOnStartAndOnAction) {
    tw.LoadSceneText(R"({"name": "Triggers", "objects": [
      {"id": "start", "name": "Start", "components": [
        {"type": "PopupOnStart", "_text": "hello", "_image": {"ref": "icon"}}]},
      {"id": "action", "name": "Action", "components": [
        {"type": "PopupOnAction", "_popupText": "again", "_popupImage": {"ref": "icon"},
         "ActionComponent": {"ref": "start", "component": "PopupOnStart"}}]},
      {"id": "icon", "name": "Icon", "active": false}
    ]})", "triggers.json");
    int invoked = 0;
    tw.FindInScene("Start")->GetComponent<PopupOnStart>()->OnInvoke += [&] { ++invoked; };
    // The start trigger waits about 3 s by itself: still closed at 2.9 s, open at 3.1 s.
    tw.StepSeconds(2.9f);
    EXPECT_FALSE(popup->IsOpen());
    tw.StepSeconds(0.2f);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(T("Single")->text, "hello");
    EXPECT_FALSE(O("Close")->ActiveSelf()) << "shown with the 3 s close timer";
    // Accepting raises the start trigger's action, which the action trigger follows.
    popup->Accept();
    // No frame is stepped after Accept: the action and the second show both happen inside that
    // call, so a popup opened from an accept callback must stay open despite the closing that
    // Accept began.
    EXPECT_EQ(invoked, 1);
    EXPECT_TRUE(eng::Log::Contains("show popup"));
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(T("Single")->text, "again");
}

TEST(NotificationWithoutPopup, WarnsAndLetsTheCallerGoOn) {
    testing_support::TestWorld tw;
    Notification::ResetStatics();
    // The counts are global, and exactly one warning is expected below.
    eng::Log::ResetCounts();
    int closes = 0, accepts = 0;
    Notification::ShowNotificationS(nullptr, "nobody", [&] { ++accepts; }, [&] { ++closes; }, true);
    EXPECT_EQ(eng::Log::Warnings(), 1);
    // The close callback runs even though nothing was shown, so a caller waiting for the popup to
    // go is not left waiting.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(accepts, 0);
}

}  // namespace
