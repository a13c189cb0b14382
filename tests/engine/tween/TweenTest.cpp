/*
 * Drives tweens with fixed frame steps and compares the animated values at known points of their
 * run. A tween is created on a target, configured by chained calls, advanced by the tween module
 * at each world step and dropped from the active count when it ends or is killed. The tests cover
 * the easing curves, start and end values, loops, rotation, time scale, awaiting from a routine,
 * and what ends a tween early. Most set a linear ease, so an expected value is simply start plus
 * distance times elapsed share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

// Steps of 0.1 s keep the arithmetic exact enough to compare progress points.
constexpr float kDt = 0.1f;

class TweenTest : public ::testing::Test {
protected:
    testing_support::TestWorld tw;
    // Without this module the steps below would advance no tween.
    TweenTest() { tw.engine().AddModule<TweenModule>(); }
    // Turns seconds into whole steps of 0.1 s. Rounding matters because neither number is exact in
    // binary: a quotient just under 7 would lose a step if it were truncated.
    void Seconds(float s) { tw.Step(static_cast<int>(std::lround(s / kDt)), kDt); }
};

class Waiter : public Component {
    ENG_COMPONENT(Waiter, Component)
public:
    std::vector<std::string> log;
    // Suspends at the co_await until the tween has ended, so the second entry records where the
    // target stood at that moment. The position is rounded to an integer to give a stable string.
    Routine MoveThenAct(Transform* t) {
        log.push_back("start");
        co_await Tweens::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
        log.push_back("moved " + std::to_string(static_cast<int>(std::lround(t->Position().x))));
    }
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndHasAName) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0) << EaseName(e);
        EXPECT_FLOAT_EQ(Evaluate(e, 1), 1) << EaseName(e);
        // Starts as Count, which is no real curve, so a lookup that reported success without
        // writing a result would fail the comparison.
        Ease back = Ease::Count;
        ASSERT_TRUE(EaseFromName(EaseName(e), back));
        EXPECT_EQ(back, e);
    }
    // A failed lookup must leave the output as it was, so a caller can preset its fallback.
    Ease untouched = Ease::InBack;
    EXPECT_FALSE(EaseFromName("EaseInQuad", untouched));
    EXPECT_EQ(untouched, Ease::InBack);
}

// The expected values follow from the formulas: InOutQuad at 0.25 is 2 * 0.0625 = 0.125, OutCubic
// at 0.5 is 1 - 0.125 = 0.875, and InExpo at 0.5 is 2 to the power -5 = 0.03125. OutBounce first
// touches 1 at t = 1/2.75, where its first arc ends.
TEST(Ease, MidpointsOfTheFamilies) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.5f, 0.5f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InSine, 0.5f, 1 - std::cos(3.14159265f / 4)},
        {Ease::InExpo, 0.5f, 0.03125f},    {Ease::OutBounce, 1 / 2.75f, 1.0f},
    };
    for (auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);   // overshoots below the start on purpose
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // and past the end
}

TEST_F(TweenTest, MovesToTheEndOverItsDurationAndCompletesOnce) {
    GameObject* g = tw.Create("box");
    int done = 0;
    Tween t = Tweens::Move(&g->transform(), {4, 0, 0}, 1.0f).SetEase("Linear").OnComplete([&] { ++done; });
    Seconds(0.5f);
    EXPECT_NEAR(g->transform().Position().x, 2.0f, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(g->transform().Position().x, 4.0f);
    EXPECT_FALSE(t.IsActive());
    // Another second after the end, to show that completion is not raised again.
    Seconds(1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayedTweenStartsFromWhereTheTargetIsWhenTheDelayEnds) {
    GameObject* g = tw.Create("box");
    Tweens::LocalMove(&g->transform(), {0, 10, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Seconds(0.3f);
    EXPECT_EQ(g->transform().LocalPosition(), Vector3(0, 0, 0));
    g->transform().SetLocalPosition({0, 4, 0});  // moved by game code during the delay
    // Uses up the rest of the 0.5 s delay. The start value is taken now, so half the run goes from
    // 4 towards 10 and gives 7. Had it been taken at creation, the result would be 5.
    Seconds(0.2f);
    Seconds(0.5f);
    EXPECT_NEAR(g->transform().LocalPosition().y, 7.0f, 1e-3f);
}

TEST_F(TweenTest, RelativeEndAndExplicitStart) {
    GameObject* g = tw.Create("box");
    g->transform().SetLocalScale({2, 2, 2});
    // The end value is added to the start, so x goes from 2 to 3 and the other axes, with an
    // offset of 0, stay at 2.
    Tweens::Scale(&g->transform(), {1, 0, 0}, 1.0f).SetRelative().SetEase(Ease::Linear);
    Seconds(1.0f);
    EXPECT_EQ(g->transform().LocalScale(), Vector3(3, 2, 2));
    float v = 0;
    // From replaces the current value as the start: half-way between 5 and 10 is 7.5, where
    // starting at v would give 5.
    Tweens::To(v, 10, 1.0f).From(5.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(v, 7.5f, 1e-4f);
}

// The loop count is the number of runs, and a yoyo's way back counts as one. Incremental starts
// each run where the last one ended, so two runs of 10 reach 20. OnComplete waits for the last run
// and thus never comes with a count of -1.
TEST_F(TweenTest, LoopsRestartYoyoIncrementalAndForever) {
    struct Case {
        LoopType type;
        int loops;
        float seconds;
        float expected;
        bool active;
    } cases[] = {
        {LoopType::Restart, 3, 2.5f, 5.0f, true},      // half-way through the third run
        {LoopType::Restart, 3, 3.0f, 10.0f, false},    // done at its end value
        {LoopType::Yoyo, 2, 1.5f, 5.0f, true},         // on the way back
        {LoopType::Yoyo, 2, 2.0f, 0.0f, false},        // an even yoyo ends where it began
        {LoopType::Incremental, 2, 2.0f, 20.0f, false},
        {LoopType::Restart, -1, 100.5f, 5.0f, true},  // forever
    };
    for (auto& c : cases) {
        float v = 0;
        int done = 0;
        Tween t = Tweens::To(v, 10, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++done; });
        Seconds(c.seconds);
        EXPECT_NEAR(v, c.expected, 1e-3f) << static_cast<int>(c.type) << " x" << c.loops;
        EXPECT_EQ(t.IsActive(), c.active);
        EXPECT_EQ(done, c.active ? 0 : 1);
        // The tween writes to v and its callback holds a reference to done, both local to this
        // pass. One that is still active must be stopped before they go out of scope.
        t.Kill();
    }
}

TEST_F(TweenTest, RotationsBeyondAFullTurn) {
    GameObject* a = tw.Create("spin");
    GameObject* b = tw.Create("euler");
    GameObject* c = tw.Create("short");
    // Both 720 degree turns run at 360 degrees per second, so they stand at 180 after 0.5 s. After
    // 1.2 s they have turned 432, which reads as 72. The default mode goes from 0 to 270 by
    // turning -90, or -22.5 after a quarter of the time, which reads as 337.5.
    Tweens::LocalRotate(&a->transform(), {0, 720, 0}, 2.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Tweens::Rotate(&b->transform(), {0, 720, 0}, 2.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Tweens::Rotate(&c->transform(), {0, 270, 0}, 2.0f).SetEase(Ease::Linear);  // the short way: -90
    auto yaw = [](GameObject* g) { return g->transform().EulerAnglesWorld().y; };
    Seconds(0.5f);
    EXPECT_NEAR(yaw(a), 180.0f, 0.05f);
    EXPECT_NEAR(yaw(b), 180.0f, 0.05f);
    EXPECT_NEAR(yaw(c), 360.0f - 22.5f, 0.05f);
    Seconds(0.7f);  // 432 degrees in
    EXPECT_NEAR(yaw(a), 72.0f, 0.05f);
    EXPECT_NEAR(yaw(b), 72.0f, 0.05f);
    Seconds(0.8f);
    // A full turn may read as just above 0 or just below 360. Adding 0.05 before the fmod wraps
    // both to a small number: 359.98 becomes 0.03.
    EXPECT_NEAR(std::fmod(yaw(a) + 0.05f, 360.0f), 0.05f, 0.05f);
    EXPECT_NEAR(yaw(c), 270.0f, 0.05f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutCompletion) {
    GameObject* g = tw.Create("box");
    int done = 0;
    Tween t = Tweens::Move(&g->transform(), {4, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    Seconds(0.3f);
    tw.world().Destroy(g);
    EXPECT_FALSE(t.IsActive());  // at once, not only after the next update
    Seconds(2.0f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Kill(true) would finish a live tween and raise its callback, so this also shows that the
    // handle no longer reaches one.
    t.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, KillByTargetReachesTheTweensOfItsComponents) {
    GameObject* g = tw.Create("box");
    auto* r = g->AddComponent<MeshRenderer>();
    int done = 0;
    Tweens::Move(&g->transform(), {4, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    Tweens::MaterialFloat(r, "_Dissolve", 1, 1.0f).OnComplete([&] { ++done; });
    GameObject* other = tw.Create("other");
    Tween kept = Tweens::Move(&other->transform(), {1, 0, 0}, 1.0f);
    // Passing the game object catches the tween on its transform and the one on its renderer, and
    // the count of both is returned. With true they jump to their end values and raise OnComplete
    // before they go.
    EXPECT_EQ(Tweens::Kill(g, true), 2);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(g->transform().Position().x, 4.0f);
    EXPECT_FLOAT_EQ(r->GetMaterial()->GetFloat("_Dissolve"), 1.0f);
    EXPECT_TRUE(kept.IsActive());
    EXPECT_EQ(Tweens::Kill(&other->transform()), 1);
    EXPECT_FALSE(kept.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroStopsGameTweensButNotRealTimeOnes) {
    float game = 0, real = 0;
    Tweens::To(game, 1, 1.0f).SetEase(Ease::Linear);
    Tweens::To(real, 1, 1.0f).SetEase(Ease::Linear).SetUpdate(TweenTime::Real);
    // Scale 0 freezes the tween on game time while the real-time one keeps running. After the
    // second half-second the real one has had its full second, but the game one only 0.5 s.
    Time::SetTimeScale(0);
    Seconds(0.5f);
    EXPECT_EQ(game, 0.0f);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
    Time::SetTimeScale(1);
    Seconds(0.5f);
    EXPECT_NEAR(game, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(real, 1.0f);
}

TEST_F(TweenTest, RoutineAwaitsATweenAndResumesInTheFrameItEnds) {
    GameObject* g = tw.Create("mover");
    auto* w = g->AddComponent<Waiter>();
    tw.Step();
    w->StartRoutine(w->MoveThenAct(&g->transform()));
    // The routine runs up to its first co_await inside StartRoutine, so "start" is there before
    // any further frame.
    EXPECT_EQ(w->log, std::vector<std::string>{"start"});
    Seconds(0.9f);
    EXPECT_EQ(w->log.size(), 1u);
    // The tenth step both ends the tween and resumes the routine. A resume put off to the next
    // frame would fail here.
    Seconds(0.1f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"start", "moved 10"}));
}

TEST_F(TweenTest, CompletionMayChainAnotherTween) {
    float v = 0;
    std::vector<float> ends;
    // The callback adds a tween while the module is handling the one that just ended. The second
    // starts from v = 1 and has to finish within the five steps left, so it may not lose a frame.
    Tweens::To(v, 1, 0.5f).OnComplete([&] {
        ends.push_back(v);
        Tweens::To(v, 3, 0.5f).OnComplete([&] { ends.push_back(v); });
    });
    Seconds(1.0f);
    EXPECT_EQ(ends, (std::vector<float>{1.0f, 3.0f}));
}

TEST_F(TweenTest, MaterialTweensChangeOnlyThisRendererCopy) {
    GameObject* g = tw.Create("a");
    auto* r = g->AddComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>();
    shared->SetColor("_BaseColor", {1, 1, 1, 1});
    r->SetSharedMaterial(shared);
    // The tween works on the renderer's own material, so green falls to 0.5 there while the shared
    // material, which other renderers could use, stays white.
    Tweens::MaterialColor(r, "_BaseColor", {1, 0, 0, 1}, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(r->GetMaterial()->GetColor("_BaseColor").g, 0.5f, 1e-4f);
    EXPECT_EQ(shared->GetColor("_BaseColor"), (Color{1, 1, 1, 1}));
}

TEST_F(TweenTest, UiValues) {
    GameObject* g = tw.Create("panel");
    auto* rt = g->AddComponent<ui::RectTransform>();
    auto* img = g->AddComponent<ui::Image>();
    auto* group = g->AddComponent<ui::CanvasGroup>();
    img->SetFillAmount(0);
    // Five tweens run side by side on one object and must not disturb each other. At half time the
    // image's alpha has gone from 1 to 0.5, and the group's from 1 to 0.75 because its end is 0.5.
    Tweens::Fade(img, 0, 1.0f).SetEase(Ease::Linear);
    Tweens::Fade(group, 0.5f, 1.0f).SetEase(Ease::Linear);
    Tweens::Fill(img, 1, 1.0f).SetEase(Ease::Linear);
    Tweens::AnchorPos(rt, {100, 50}, 1.0f).SetEase(Ease::Linear);
    Tweens::Scale(&g->transform(), 2.0f, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(img->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(group->alpha, 0.75f, 1e-4f);
    EXPECT_NEAR(img->fillAmount(), 0.5f, 1e-4f);
    Seconds(0.5f);
    EXPECT_NEAR(rt->anchoredPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, 50.0f, 1e-3f);
    EXPECT_EQ(g->transform().LocalScale(), Vector3(2, 2, 2));
}

TEST_F(TweenTest, UnknownEaseNameIsLoggedAndPauseHoldsTheValue) {
    float v = 0;
    // The unknown name is logged and the ease set before it stays, which is why 0.3 s still gives
    // exactly 0.3 below.
    Tween t = Tweens::To(v, 1, 1.0f).SetEase(Ease::Linear).SetEase("Wobbly");
    EXPECT_TRUE(Log::Contains("unknown ease 'Wobbly'"));
    Seconds(0.3f);
    t.Pause();
    // The paused second does not count towards the duration, so the remaining 0.7 s after Play
    // completes the run.
    Seconds(1.0f);
    EXPECT_NEAR(v, 0.3f, 1e-4f);
    t.Play();
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(TweenTest, AValueTweenDiesWithItsOwner) {
    GameObject* g = tw.Create("owner");
    auto* w = g->AddComponent<Waiter>();
    // Starts outside the tweened range of 0 to 1, so a value above 0 proves that the setter was
    // called.
    float seen = -1;
    Tween t = Tweens::Float(w, 0, 1, 1.0f, [&seen](float x) { seen = x; });
    Seconds(0.2f);
    EXPECT_GT(seen, 0.0f);
    // Removes only the component and leaves its game object alive. The tween is tied to the
    // component it was given, so the setter must not be called again.
    tw.world().Destroy(w);
    const float last = seen;
    Seconds(1.0f);
    EXPECT_EQ(seen, last);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
