/*
 * Checks small UI components one at a time in an otherwise empty world: countdown texts, value
 * drawers, a width image, a pulse, a progress bar, a delayed button and a selector. The tests
 * build their objects in code and use setters for the references a scene would fill in. They then
 * raise an event, call the component or step frames, and read back the text, size, scale or log.
 * Components that write as soon as their source or timer is set need their text field first.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/damage/Health.h"
#include "game/core/ui/GUITimer.h"
#include "game/core/ui/ProgressBar.h"
#include "game/core/ui/PublicTimerDrawer.h"
#include "game/core/ui/PublicTimerDrawerShort.h"
#include "game/core/ui/PublicValueDrawer.h"
#include "game/core/ui/PublicValueWidthImage.h"
#include "game/core/ui/PulseScale.h"
#include "game/core/ui/ScaleButton.h"
#include "game/core/ui/Selector.h"
#include "tests/support/TestWorld.h"

namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// A timer source moved by hand. A drawer reads `value` when the source is set and follows
// `updated` afterwards; the two are independent, so raising the event leaves `value` as it was.
class ManualTimer : public IPublicTimer {
public:
    TimeSpan value{0};
    eng::Event<TimeSpan> updated;
    TimeSpan Timer() const override { return value; }
    eng::Event<TimeSpan>& OnTimerUpdated() override { return updated; }
    void SetOnTimerUpdated(const eng::Event<TimeSpan>& e) override { updated = e; }
};

class UiKitTest : public ::testing::Test {
protected:
    UiKitTest() {
        eng::Log::Capture(true);
        eng::Log::ClearCaptured();
    }
    ~UiKitTest() override { eng::Log::Capture(false); }
    eng::ui::Text* MakeText(const char* name) { return tw.Create(name)->AddComponent<eng::ui::Text>(); }
    // Code-set sources outlive the drawers that follow them.
    ManualTimer source, a, b;
    // Members are destroyed in reverse order, so the world goes first and its drawers can still
    // unsubscribe from the timers above.
    testing_support::TestWorld tw;
};

TEST_F(UiKitTest, GuiTimerCountsThreeTwoOneZeroAndEndsRightAfterZero) {
    eng::ui::Text* text = MakeText("Timer");
    // The text field is set through its scene field in the game; here through the same load path.
    GUITimer* timer = text->gameObject().AddComponent<GUITimer>();
    timer->format = "ss";
    std::vector<std::string> shown;
    int ends = 0;
    timer->OnTimerEnd += [&] { ++ends; };
    // The text field must be set before SetTimer, which writes the first text at once; it is read
    // below before any frame has run.
    timer->SetTextField(text);
    timer->SetTimer(3);
    EXPECT_TRUE(eng::Log::Contains("set timer 00:00:03"));
    shown.push_back(text->text);
    for (int s = 0; s < 3; ++s) {
        tw.StepSeconds(1.0f);
        shown.push_back(text->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"03", "02", "01", "00"}));
    // Zero is shown before the timer ends: "00" is already in the list, and the end event has
    // these two frames to arrive.
    tw.Step(2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer->IsTicking());
}

TEST_F(UiKitTest, GuiTimerRestartsAndStopsWithoutItsEndWhenDisabled) {
    eng::ui::Text* text = MakeText("Timer");
    GUITimer* timer = text->gameObject().AddComponent<GUITimer>();
    timer->SetTextField(text);
    int ends = 0;
    timer->OnTimerEnd += [&] { ++ends; };
    // 25 hours are one day and one hour. The text keeps only the hour part, 01:00:00, while the
    // log line carries the day as well.
    timer->SetTimer(hours(25));
    EXPECT_EQ(text->text, "01:00:00") << "days are not shown";
    EXPECT_TRUE(eng::Log::Contains("set timer 1.01:00:00"));
    // Setting a running timer replaces its countdown. After 1.1 s the text reads 1, not the
    // remaining 0.9 s cut down to 0.
    timer->SetTimer(2);
    tw.StepSeconds(1.1f);
    EXPECT_EQ(text->text, "00:00:01");
    text->gameObject().SetActive(false);
    // About 0.9 s were left, so a countdown that went on while disabled would have ended within
    // these 3 s.
    tw.StepSeconds(3);
    EXPECT_EQ(ends, 0);
}

TEST_F(UiKitTest, TimerDrawersShowLongAndShortForms) {
    struct Case {
        TimeSpan span;
        const char* longForm;
        const char* shortForm;
    };
    // The long form is minutes and seconds within the hour, so 1 h 2 min 5 s reads 02:05 just like
    // 125 s. The short form changes unit at 60 s: 60 gives "1 m", 59 gives "59 s", and 125 gives
    // "2 m" with the 5 s dropped. Zero and negative spans blank both.
    const Case cases[] = {
        {seconds(125), "02:05", "2 m"},           {hours(1) + minutes(2) + seconds(5), "02:05", "2 m"},
        {seconds(60), "01:00", "1 m"},            {seconds(59), "00:59", "59 s"},
        {seconds(7), "00:07", "07 s"},            {seconds(0), "", ""},
        {seconds(-3), "", ""},
    };
    eng::ui::Text* longText = MakeText("Long");
    eng::ui::Text* shortText = MakeText("Short");
    auto* longDrawer = longText->gameObject().AddComponent<PublicTimerDrawer>();
    auto* shortDrawer = shortText->gameObject().AddComponent<PublicTimerDrawerShort>();
    longDrawer->SetTextField(longText);
    shortDrawer->SetTextField(shortText);
    longDrawer->SetTimerSource(&source);
    shortDrawer->SetTimerSource(&source);
    for (const Case& c : cases) {
        source.updated.Raise(c.span);
        EXPECT_EQ(longText->text, c.longForm) << c.span.count();
        EXPECT_EQ(shortText->text, c.shortForm) << c.span.count();
    }
}

TEST_F(UiKitTest, ASourceSetOnAnEnabledDrawerReplacesTheOldOneAtOnce) {
    a.value = seconds(30);
    b.value = seconds(90);
    eng::ui::Text* text = MakeText("Drawer");
    auto* drawer = text->gameObject().AddComponent<PublicTimerDrawer>();
    drawer->SetTextField(text);
    drawer->SetTimerSource(&a);
    EXPECT_EQ(text->text, "00:30");
    drawer->SetTimerSource(&b);
    EXPECT_EQ(text->text, "01:30");
    a.updated.Raise(seconds(29));
    EXPECT_EQ(text->text, "01:30") << "the old source no longer writes";
    // A count of zero shows that the drawer really unsubscribed, rather than staying on the list
    // and ignoring the call.
    EXPECT_EQ(a.updated.Count(), 0u);
    b.updated.Raise(seconds(89));
    EXPECT_EQ(text->text, "01:29");
    text->gameObject().SetActive(false);
    EXPECT_EQ(b.updated.Count(), 0u);
}

TEST_F(UiKitTest, ValueDrawersFollowHealth) {
    eng::GameObject* body = tw.Create("Body");
    Health* health = body->AddComponent<Health>();
    tw.Step();
    eng::ui::Text* text = MakeText("Value");
    // The object is inactive while the drawer is added, so the drawer is first enabled when its
    // source and text are already set.
    text->gameObject().SetActive(false);
    auto* drawer = text->gameObject().AddComponent<PublicValueDrawer>();
    drawer->SetSource(health, text);
    text->gameObject().SetActive(true);
    EXPECT_EQ(text->text, "100");
    health->ApplyDamage(30);
    // The first text was the health value, 100. After the hit the drawer shows the reported share
    // instead: 70 of 100 left is 700 per mille.
    EXPECT_EQ(text->text, "700") << "reports are per-mille";
}

TEST_F(UiKitTest, WidthImageScalesItsWidthByPerMilleUnclamped) {
    eng::GameObject* bar = tw.Create("Bar");
    bar->AddComponent<eng::ui::RectTransform>()->SetSizeDelta({200, 20});
    bar->AddComponent<eng::ui::Image>();
    auto* width = bar->AddComponent<PublicValueWidthImage>();
    eng::ui::RectTransform* rt = bar->GetComponent<eng::ui::RectTransform>();
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, 200);  // the start value, 1000
    // The width is 200 * value / 1000, so 700 gives 140 and -300 gives -60. Going from 700 back to
    // 1000 must give 200 again, which shows that the original width stays the base rather than the
    // last one set.
    const std::pair<int, float> cases[] = {{700, 140}, {1000, 200}, {-300, -60}, {0, 0}};
    for (auto [v, w] : cases) {
        width->SetValue(v);
        EXPECT_FLOAT_EQ(rt->sizeDelta().x, w) << v;
        EXPECT_FLOAT_EQ(rt->sizeDelta().y, 20) << v;
    }
}

TEST_F(UiKitTest, OnePulseTakesAThirdOfARealSecond) {
    PulseScale* pulse = tw.Create("Pulse")->AddComponent<PulseScale>();
    tw.Step();
    pulse->DoPulse();
    // 19 frames are 0.317 s and the 2 below make 0.35 s, on either side of a third of a second.
    tw.Step(19, 1.0f / 60.0f);
    EXPECT_TRUE(pulse->IsPulsing());
    EXPECT_GT(pulse->transform().LocalScale().x, 1.0f);
    tw.Step(2, 1.0f / 60.0f);
    EXPECT_FALSE(pulse->IsPulsing());
    tw.Step();
    EXPECT_FLOAT_EQ(pulse->transform().LocalScale().x, 1.0f);
}

TEST_F(UiKitTest, AProgressBarWithNoMaximumReadsEmpty) {
    eng::GameObject* o = tw.Create("Progress");
    eng::ui::Image* sub = tw.Create("Sub", o)->AddComponent<eng::ui::Image>();
    auto* bar = o->AddComponent<ProgressBar>();
    bar->SetFills(nullptr, sub);
    // A maximum of 0 must read as empty instead of dividing by it. The missing first fill is
    // accepted too.
    bar->UpdateUI(5, 0);
    EXPECT_FLOAT_EQ(sub->fillAmount(), 0);
    bar->UpdateUI(5, 10);
    EXPECT_FLOAT_EQ(sub->fillAmount(), 0.5f);
}

TEST_F(UiKitTest, AScaleButtonReportsItsPress015SecondsAfterTheClick) {
    eng::GameObject* o = tw.Create("ScaleButton");
    eng::ui::Button* button = o->AddComponent<eng::ui::Button>();
    ScaleButton* scale = o->AddComponent<ScaleButton>();
    int pressed = 0;
    scale->OnPressed.runtime += [&] { ++pressed; };
    button->onClick.Invoke();
    EXPECT_TRUE(scale->IsPressed());
    // The checks at 0.1 s and 0.2 s bracket the 0.15 s delay; the button counts as pressed from
    // the click until the report.
    tw.StepSeconds(0.1f);
    EXPECT_EQ(pressed, 0);
    tw.StepSeconds(0.1f);
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(scale->IsPressed());
    // Disabled, it no longer listens to its button.
    o->SetActive(false);
    button->onClick.Invoke();
    EXPECT_FALSE(scale->IsPressed());
}

TEST_F(UiKitTest, SelectorShowsOneAndDropsEmptyEntries) {
    eng::GameObject* a = tw.Create("A");
    eng::GameObject* b = tw.Create("B");
    eng::GameObject* gone = tw.Create("Gone");
    auto* selector = tw.Create("Selector")->AddComponent<Selector>();
    selector->SetObjects({a, gone, b});
    selector->SelectOne(b);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
    eng::Destroy(gone);
    // The step completes the destruction and leaves an empty entry in the list, which
    // ApplyCharSetup then logs and removes: three entries become two.
    tw.Step();
    selector->ApplyCharSetup();
    EXPECT_TRUE(eng::Log::Contains("Try to fix array"));
    EXPECT_EQ(selector->Objects().size(), 2u);
}

}  // namespace
