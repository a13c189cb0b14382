// The mixer: blend weights of linear and 2D mixers, fade timing by duration and by speed, ends
// and their waits, named events per child, layers with masks, pause, speed and tweens, and the
// animator's parameters.
#include <vector>

#include "engine/core/SceneLoader.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "tests/engine/animation/AnimationFixture.h"

namespace anim_test {
namespace {

using eng::FadeKind;

class MixerTest : public AnimationFixture {};

TEST_F(MixerTest, LinearMixerWeightsFollowTheThresholds) {
    auto* mixer = MakeHumanoid();
    auto* lin = mixer->CreateLinearMixer();
    // Added out of order: children are kept sorted by threshold.
    lin->Add(YawClip("Hips", 30), 1.0f);
    lin->Add(YawClip("Hips", 10), 0.0f);
    lin->Add(YawClip("Hips", 20), 0.5f);
    ASSERT_EQ(lin->Threshold(0), 0.0f);
    struct Case {
        float p, w0, w1, w2;
    };
    const Case cases[] = {{-1, 1, 0, 0}, {0, 1, 0, 0},     {0.25f, 0.5f, 0.5f, 0}, {0.5f, 0, 1, 0},
                          {0.6f, 0, 0.8f, 0.2f}, {1, 0, 0, 1}, {5, 0, 0, 1}};
    for (const Case& c : cases) {
        lin->SetParameter(c.p);
        EXPECT_NEAR(lin->Child(0)->Weight(), c.w0, 1e-5f) << c.p;
        EXPECT_NEAR(lin->Child(1)->Weight(), c.w1, 1e-5f) << c.p;
        EXPECT_NEAR(lin->Child(2)->Weight(), c.w2, 1e-5f) << c.p;
    }
}

TEST_F(MixerTest, DirectionalMixerBlendsNeighboursAndMagnitude) {
    auto* mixer = MakeHumanoid();
    auto* m = mixer->CreateMixer2D(eng::Blend2DKind::Directional);
    const float d = std::sqrt(0.5f);
    const eng::Vector2 pts[] = {{0, 0}, {0, 1}, {d, d}, {1, 0}, {0, -1}, {-1, 0}};
    for (const auto& p : pts) m->Add(YawClip("Hips", 0), p);
    auto weights = [&](eng::Vector2 p) {
        m->SetParameter(p);
        std::vector<float> w;
        float sum = 0;
        for (int i = 0; i < m->ChildCount(); ++i) {
            w.push_back(m->Child(i)->Weight());
            sum += w.back();
            EXPECT_GE(w.back(), 0.0f);
        }
        EXPECT_NEAR(sum, 1.0f, 1e-4f);
        return w;
    };
    // On a point: that child only.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(weights(pts[i])[static_cast<size_t>(i)], 1.0f, 1e-4f) << i;
    // Halfway out from the centre toward forward: idle and forward share.
    auto half = weights({0, 0.5f});
    EXPECT_NEAR(half[0], 0.5f, 1e-3f);
    EXPECT_NEAR(half[1], 0.5f, 1e-3f);
    // Between forward and forward-right at full length: only those two, the nearer one more.
    auto between = weights(eng::Vector2(std::sin(0.3f), std::cos(0.3f)));
    EXPECT_GT(between[1], between[2]);
    EXPECT_GT(between[2], 0.1f);
    EXPECT_NEAR(between[1] + between[2], 1.0f, 1e-3f);
    // Beyond the outer ring, the direction still decides.
    EXPECT_NEAR(weights({3, 0})[3], 1.0f, 1e-3f);
}

TEST_F(MixerTest, CartesianMixerMatchesBilinearCorners) {
    auto* mixer = MakeHumanoid();
    auto* m = mixer->CreateMixer2D(eng::Blend2DKind::Cartesian);
    for (eng::Vector2 p : {eng::Vector2(-1, -1), eng::Vector2(1, -1), eng::Vector2(-1, 1), eng::Vector2(1, 1)})
        m->Add(YawClip("Hips", 0), p);
    m->SetParameter({0, 0});
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(m->Child(i)->Weight(), 0.25f, 1e-3f);
    m->SetParameter({1, 0});
    EXPECT_NEAR(m->Child(1)->Weight() + m->Child(3)->Weight(), 1.0f, 1e-3f);
}

TEST_F(MixerTest, BlendedPoseIsTheWeightedRotation) {
    auto* mixer = MakeHumanoid();
    auto* lin = mixer->CreateLinearMixer();
    auto a = YawClip("Spine", 0), b = YawClip("Spine", 0);
    b->Rotations[0].keys.assign(b->Rotations[0].keys.size(), eng::AngleAxis(80, eng::Vec3Up));
    lin->Add(a, 0);
    lin->Add(b, 1);
    lin->SetParameter(0.25f);
    mixer->Play(lin);
    tw.Step(1);
    EXPECT_NEAR(YawOf(BoneOf(mixer, "Spine")), 20.0f, 1.0f);  // normalized blend, close to linear
    // A bone no clip animates stays at rest.
    EXPECT_NEAR(YawOf(BoneOf(mixer, "Chest")), 0.0f, 1e-4f);
}

TEST_F(MixerTest, FadeByDurationAndBySpeed) {
    auto* mixer = MakeHumanoid();
    auto* a = mixer->CreateState(YawClip("Spine", 0, 5, true));
    auto* b = mixer->CreateState(YawClip("Spine", 0, 5, true));
    mixer->Play(a);
    tw.Step(1, 0.05f);
    mixer->Play(b, 0.25f, FadeKind::FixedDuration);
    tw.Step(2, 0.05f);
    EXPECT_NEAR(b->Weight(), 0.4f, 1e-4f);
    EXPECT_NEAR(a->Weight(), 0.6f, 1e-4f);
    tw.Step(3, 0.05f);
    EXPECT_NEAR(b->Weight(), 1.0f, 1e-5f);
    EXPECT_EQ(a->Weight(), 0.0f);
    EXPECT_FALSE(a->IsPlaying());  // faded out: stopped and rewound
    EXPECT_EQ(a->Time(), 0.0);
    ASSERT_EQ(mixer->Layer(0).States().size(), 1u);

    // Fixed speed: back to `a` from b at full weight takes the whole 0.4 s; a fixed duration of
    // 0.4 s from half way still takes 0.4 s, while fixed speed from half way takes 0.2 s.
    mixer->Play(a, 0.4f, FadeKind::FixedSpeed);
    tw.Step(4, 0.05f);
    EXPECT_NEAR(a->Weight(), 0.5f, 1e-4f);
    mixer->Play(b, 0.4f, FadeKind::FixedSpeed);  // b is at 0.5
    tw.Step(4, 0.05f);
    EXPECT_NEAR(b->Weight(), 1.0f, 1e-5f);
    mixer->Play(a, 0.4f, FadeKind::FixedSpeed);
    tw.Step(4, 0.05f);
    mixer->Play(b, 0.4f, FadeKind::FixedDuration);
    tw.Step(4, 0.05f);
    EXPECT_NEAR(b->Weight(), 0.75f, 1e-4f);
}

TEST_F(MixerTest, TransitionPlayUsesItsFadeAndReusesItsState) {
    auto* mixer = MakeHumanoid();
    eng::ClipSetup t;
    t.Clip = YawClip("Spine", 0, 1, true);
    t.FadeDuration = 0.2f;
    t.Mode = FadeKind::FixedDuration;
    t.Speed = 2;
    auto* s1 = mixer->Play(t);
    tw.Step(2, 0.05f);
    EXPECT_NEAR(s1->Weight(), 0.5f, 1e-4f);
    EXPECT_NEAR(s1->Time(), 0.2, 1e-5);  // speed 2
    EXPECT_EQ(mixer->Play(t), s1);       // same transition, same state, time continues
    EXPECT_NEAR(s1->Time(), 0.2, 1e-5);
    t.NormalizedStartTime = 0;  // now each play restarts
    mixer->Play(t);
    EXPECT_EQ(s1->Time(), 0.0);
}

TEST_F(MixerTest, PreparedStateWaitsOffTheLayerAndIsTheOneLaterPlayed) {
    auto* mixer = MakeHumanoid();
    eng::ClipSetup walk, getUp, empty;
    walk.Clip = YawClip("Spine", 0, 1, true);
    getUp.Clip = YawClip("Spine", 0, 1, false);
    getUp.Speed = 2;
    auto* playing = mixer->Play(walk);
    auto* prepared = mixer->Layer(0).Prepare(getUp);
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(mixer->Layer(0).Prepare(getUp), prepared);
    EXPECT_EQ(mixer->Layer(0).GetState(&getUp), prepared);
    tw.Step(2, 0.05f);
    // Preparing plays nothing: the pose and the current state stay the walk's.
    EXPECT_EQ(mixer->Layer(0).CurrentState(), playing);
    EXPECT_EQ(prepared->LayerIndex(), -1);
    EXPECT_EQ(prepared->Weight(), 0.0f);
    EXPECT_EQ(prepared->Time(), 0.0);
    EXPECT_EQ(mixer->Play(getUp), prepared);
    EXPECT_EQ(prepared->Speed(), 2.0f);  // the play still applies the transition's settings
    EXPECT_EQ(mixer->Layer(0).CurrentState(), prepared);
    // Each layer keeps its own state of a transition.
    auto* upper = mixer->Layer(1).Prepare(getUp);
    EXPECT_NE(upper, prepared);
    EXPECT_EQ(mixer->Layer(1).Play(getUp), upper);
    EXPECT_EQ(mixer->Layer(0).Prepare(empty), nullptr) << "a transition without a clip has nothing to prepare";
}

TEST_F(MixerTest, EndIsRaisedOnceWhenTheClipPassesItsLength) {
    auto* mixer = MakeHumanoid();
    auto* s = mixer->CreateState(YawClip("Spine", 0, 0.5f));
    int ends = 0;
    float endTime = -1;
    mixer->Play(s);
    s->OnEnd.Add(nullptr, [&] {
        ends++;
        endTime = eng::Time::TimeF();
    });
    tw.Step(60, 0.05f);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(endTime, 0.5f, 1e-4f);
    EXPECT_GT(s->NormalizedTime(), 1.0f);  // it stays on its last pose

    // A new play clears the handlers; a rewound state ends again.
    s->SetTime(0);
    mixer->Play(s);
    tw.Step(20, 0.05f);
    EXPECT_EQ(ends, 1);

    // A looping state ends once per play, at its first cycle.
    auto* loop = mixer->CreateState(YawClip("Spine", 0, 0.5f, true));
    mixer->Play(loop);
    int loopEnds = 0;
    loop->OnEnd.Add(nullptr, [&] { loopEnds++; });
    tw.Step(40, 0.05f);
    EXPECT_EQ(loopEnds, 1);
}

TEST_F(MixerTest, AnEndHandlerMayPlayTheNextState) {
    auto* mixer = MakeHumanoid();
    auto* first = mixer->CreateState(YawClip("Spine", 0, 0.2f));
    auto* second = mixer->CreateState(YawClip("Spine", 0, 5, true));
    mixer->Play(first);
    first->OnEnd.Add(nullptr, [&] { mixer->Play(second, 0.1f); });
    tw.Step(10, 0.05f);
    EXPECT_EQ(mixer->Layer(0).CurrentState(), second);
    EXPECT_NEAR(second->Weight(), 1.0f, 1e-5f);
}

eng::Task AwaitEnd(eng::AnimState* s, int& result) {
    const bool ended = co_await s->WaitEnd();
    result = ended ? 1 : 0;
}

TEST_F(MixerTest, AwaitedEndsResolveTrueAtTheEndAndFalseWhenReplaced) {
    auto* mixer = MakeHumanoid();
    auto* clip = mixer->CreateState(YawClip("Spine", 0, 0.5f));
    auto* other = mixer->CreateState(YawClip("Spine", 0, 5, true));

    // Played to its end.
    mixer->Play(clip);
    int r1 = -1;
    AwaitEnd(clip, r1);
    tw.Step(9, 0.05f);
    EXPECT_EQ(r1, -1);
    tw.Step(2, 0.05f);
    EXPECT_EQ(r1, 1);

    // Replaced before its end: the wait finishes with false, in the frame of the replacement.
    clip->Stop();
    mixer->Play(clip);
    int r2 = -1;
    AwaitEnd(clip, r2);
    tw.Step(2, 0.05f);
    mixer->Play(other, 0.2f);
    tw.Step(1, 0.05f);
    EXPECT_EQ(r2, 0);

    // Played again while running (a restart): both waits finish at the one end.
    mixer->Play(clip);
    clip->SetTime(0);
    int r3 = -1, r4 = -1;
    AwaitEnd(clip, r3);
    tw.Step(2, 0.05f);
    mixer->Play(clip);
    clip->SetTime(0);
    AwaitEnd(clip, r4);
    tw.Step(12, 0.05f);
    EXPECT_EQ(r3, 1);
    EXPECT_EQ(r4, 1);

    // Its mixer destroyed: false.
    mixer->Play(clip);
    clip->SetTime(0);
    int r5 = -1;
    AwaitEnd(clip, r5);
    tw.world().Destroy(&mixer->gameObject());
    tw.Step(2, 0.05f);
    EXPECT_EQ(r5, 0);
}

TEST_F(MixerTest, NamedEventsFirePerChildEachCycle) {
    auto* mixer = MakeHumanoid();
    auto walk = YawClip("Spine", 0, 1, true);
    walk->Events = {{"Step", 0.0f}, {"Step", 0.5f}, {"Other", 0.7f}};
    auto run = YawClip("Spine", 0, 1, true);
    run->Events = {{"Step", 0.25f}};
    auto* lin = mixer->CreateLinearMixer();
    auto* cw = lin->Add(walk, 0);
    auto* cr = lin->Add(run, 1);
    int walkSteps = 0, runSteps = 0;
    cw->OnEvent("Step").Add(nullptr, [&] { walkSteps++; });
    cr->OnEvent("Step").Add(nullptr, [&] { runSteps++; });
    lin->SetParameter(0.3f);
    mixer->Play(lin);
    tw.Step(38, 0.05f);  // 1.9 s: events at 0, 0.5, 1, 1.5 and 0.25, 1.25
    EXPECT_EQ(walkSteps, 4);
    EXPECT_EQ(runSteps, 2);
    // A child with no weight raises nothing.
    lin->SetParameter(0);
    tw.Step(40, 0.05f);
    EXPECT_EQ(runSteps, 2);
}

TEST_F(MixerTest, UpperLayerWithAMaskOverridesOnlyItsBones) {
    auto* mixer = MakeHumanoid();
    auto base = YawClip("Spine", 0);
    base->Rotations.push_back({"LeftUpperLeg", base->Rotations[0].keys});
    for (auto& t : base->Rotations) t.keys.assign(t.keys.size(), eng::AngleAxis(10, eng::Vec3Up));
    auto top = YawClip("Spine", 0);
    top->Rotations.push_back({"LeftUpperLeg", top->Rotations[0].keys});
    for (auto& t : top->Rotations) t.keys.assign(t.keys.size(), eng::AngleAxis(50, eng::Vec3Up));
    auto mask = std::make_shared<eng::BodyMask>();
    mask->Bones = {"Spine", "Chest"};

    mixer->Play(base);
    mixer->Layer(1).SetMask(mask);
    mixer->Layer(1).Play(top);
    tw.Step(1);
    EXPECT_NEAR(YawOf(BoneOf(mixer, "Spine")), 50, 0.5f);
    EXPECT_NEAR(YawOf(BoneOf(mixer, "LeftUpperLeg")), 10, 0.5f);

    // Half layer weight: half way; fading the layer to 0 stops its states.
    mixer->Layer(1).SetWeight(0.5f);
    tw.Step(1);
    EXPECT_NEAR(YawOf(BoneOf(mixer, "Spine")), 30, 0.5f);
    mixer->Layer(1).StartFade(0, 0.2f);
    tw.Step(13, 1.0f / 60);
    EXPECT_NEAR(YawOf(BoneOf(mixer, "Spine")), 10, 0.5f);
    EXPECT_EQ(mixer->Layer(1).CurrentState(), nullptr);
    // Playing on the faded layer brings it back.
    mixer->Layer(1).Play(top, 0.1f);
    tw.Step(10, 1.0f / 60);
    EXPECT_NEAR(mixer->Layer(1).Weight(), 1.0f, 1e-5f);
    EXPECT_NEAR(YawOf(BoneOf(mixer, "Spine")), 50, 0.5f);
}

TEST_F(MixerTest, SpeedPauseAndResumeMoveTimeAsSaid) {
    auto* mixer = MakeHumanoid();
    auto* s = mixer->CreateState(YawClip("Spine", 90, 2, true));
    mixer->Play(s);
    s->SetSpeed(2);
    tw.Step(5, 0.05f);
    EXPECT_NEAR(s->Time(), 0.5, 1e-5);
    s->Pause();
    tw.Step(5, 0.05f);
    EXPECT_NEAR(s->Time(), 0.5, 1e-5);
    s->Resume();
    mixer->GetAnimator()->Speed = 0.5f;  // the animator's speed scales every state
    tw.Step(5, 0.05f);
    EXPECT_NEAR(s->Time(), 0.75, 1e-5);
    EXPECT_NEAR(s->NormalizedTime(), 0.375f, 1e-5f);
    EXPECT_NEAR(mixer->GetAnimator()->GetCurrentNormalizedTime(0), 0.375f, 1e-5f);
    // The paused graph neither moves time nor the pose.
    const float yaw = YawOf(BoneOf(mixer, "Spine"));
    mixer->Pause();
    tw.Step(5, 0.05f);
    EXPECT_NEAR(s->Time(), 0.75, 1e-5);
    EXPECT_EQ(YawOf(BoneOf(mixer, "Spine")), yaw);
    // A disabled animator stops the animation too; a zero time scale gives zero frame time.
    mixer->Resume();
    mixer->GetAnimator()->SetEnabled(false);
    tw.Step(5, 0.05f);
    EXPECT_NEAR(s->Time(), 0.75, 1e-5);
    mixer->GetAnimator()->SetEnabled(true);
    eng::Time::SetTimeScale(0);
    tw.Step(5, 0.05f);
    EXPECT_NEAR(s->Time(), 0.75, 1e-5);
}

TEST_F(MixerTest, ParameterTweensMoveLinearlyAndRestartFromTheCurrentValue) {
    auto* mixer = MakeHumanoid();
    auto* lin = mixer->CreateLinearMixer();
    lin->Add(YawClip("Spine", 0), 0);
    lin->Add(YawClip("Spine", 0), 1);
    eng::BlendParameterTween<eng::LinearBlendState> tween(lin);
    mixer->Play(lin);
    tween.Start(1.0f, 0.2f);
    tw.Step(2, 0.05f);
    EXPECT_NEAR(lin->Parameter(), 0.5f, 1e-5f);
    EXPECT_TRUE(tween.IsActive());
    tween.Start(0.0f, 0.1f);  // from 0.5
    tw.Step(1, 0.05f);
    EXPECT_NEAR(lin->Parameter(), 0.25f, 1e-5f);
    tw.Step(2, 0.05f);
    EXPECT_NEAR(lin->Parameter(), 0.0f, 1e-6f);
    EXPECT_FALSE(tween.IsActive());

    auto* m2 = mixer->CreateMixer2D();
    m2->Add(YawClip("Spine", 0), {0, 0});
    m2->Add(YawClip("Spine", 0), {0, 1});
    mixer->Play(m2);
    m2->TweenParameter(eng::Vector2(0, 1), 0.1f);
    tw.Step(1, 0.05f);
    EXPECT_NEAR(m2->Parameter().y, 0.5f, 1e-5f);
}

TEST_F(MixerTest, FootCurvesBlendByWeight) {
    auto* mixer = MakeHumanoid();
    auto a = YawClip("Spine", 0, 1, true), b = YawClip("Spine", 0, 1, true);
    a->Curves = {{"LeftFootIK", std::vector<float>(11, 1.0f)}};
    b->Curves = {{"LeftFootIK", std::vector<float>(11, 0.0f)}};
    auto* lin = mixer->CreateLinearMixer();
    lin->Add(a, 0);
    lin->Add(b, 1);
    lin->SetParameter(0.25f);
    mixer->Play(lin);
    tw.Step(1);
    EXPECT_NEAR(mixer->CurveValue("LeftFootIK"), 0.75f, 1e-4f);
    EXPECT_EQ(mixer->CurveValue("Missing"), 0.0f);
}

TEST_F(MixerTest, AnimatorParametersKeepTheirValuesWhileDisabled) {
    auto* mixer = MakeHumanoid();
    eng::Animator* a = mixer->GetAnimator();
    a->SetFloat("Movement", 0.5f);
    a->SetBool("ShootPosition", true);
    a->SetTrigger("StandUp");
    a->SetEnabled(false);
    tw.Step(3);
    a->SetEnabled(true);
    EXPECT_EQ(a->GetFloat("Movement"), 0.5f);
    EXPECT_TRUE(a->GetBool("ShootPosition"));
    EXPECT_TRUE(a->GetTrigger("StandUp"));
    EXPECT_TRUE(a->ConsumeTrigger("StandUp"));
    EXPECT_FALSE(a->ConsumeTrigger("StandUp"));
    EXPECT_EQ(a->GetFloat("Unknown"), 0.0f);
    EXPECT_FALSE(a->HasParameter("Unknown"));
}

TEST_F(MixerTest, SceneFilesMakeMixersThatPlayOnStart) {
    tw.LoadSceneText(R"({"objects": [{"id": "b", "name": "Bot", "children": [{"name": "Hips"}],
        "components": [{"type": "Animator", "UpdateMode": "AnimatePhysics", "Speed": 1},
                       {"type": "AnimationMixer", "PlayOnStart": {"asset": "clips/transitions/Idle.json"}}]}]})");
    eng::GameObject* bot = tw.FindInScene("Bot");
    ASSERT_NE(bot, nullptr);
    auto* mixer = bot->GetComponent<eng::AnimationMixer>();
    ASSERT_NE(mixer->Layer(0).CurrentState(), nullptr);
    tw.Step(30);
    EXPECT_GT(mixer->NormalizedTime(0), 0.1f);
    EXPECT_THROW(tw.LoadSceneText(R"({"objects": [{"name": "X", "components": [{"type": "Animator", "Sped": 1}]}]})"),
                 eng::SceneError);
}

}  // namespace
}  // namespace anim_test
