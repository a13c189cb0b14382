#pragma once
// Plays the Titan's look from its states: the idle/walk blend driven by the stick, the hover
// start (whose length is the jump's) and the hover loop, the hover, idle and step effects, and
// the walk's root motion from the third frame of running on. Hooks live from its enabling to its
// disabling. Choice: the idle effect stops on Idle's first ridden frame (a parked Titan keeps it).
#include <memory>

#include "engine/animation/AnimState.h"
#include "engine/animation/AnimationMixer.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Transitions.h"
#include "engine/core/Component.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/titan/TitanController.h"

class TitanAnimationController : public eng::Component {
    ENG_COMPONENT(TitanAnimationController, eng::Component)
public:
    static void Describe(eng::Schema<TitanAnimationController>& s);

    // Settings
    eng::Ref<TitanController> _titanController;
    eng::Ref<eng::FeedbackPlayer> _hoverFB;
    eng::Ref<eng::FeedbackPlayer> _idleFB;
    eng::Ref<eng::FeedbackPlayer> _stepFB;
    eng::Ref<eng::AnimationMixer> Mixer;
    std::shared_ptr<eng::PlaySetup> _walkTransition;
    std::shared_ptr<eng::PlaySetup> _hoverStartClipTransition;
    std::shared_ptr<eng::PlaySetup> _hoverLoopClipTransition;
    int delayRootMotion = 2;

    // State
    eng::Ref<eng::Animator> _animator;
    eng::LinearBlendState* _walkMixerTween = nullptr;
    bool _isSubscribed = false;

    void SetupCharacter(TitanController* titanController);
    void PlayIdle();
    void StopIdle();
    void PlayDisabled();
    void PlayRun();
    void UpdateRun();
    void StopRun();
    void PlayHover();
    void StopHover();
    void PlayJump();
    void EndJump();
    void PlayFall();
    void StopJumpAnimation();
    void PlayAnimation(const std::shared_ptr<eng::AnimationClip>& clip);
    void PlayStep();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void EnsureWalkMixer();
    void TweenWalk(float to, float duration);
    void OnRootMotion(eng::Vector3 deltaPosition, eng::Quaternion deltaRotation);
    bool _waitingForStates = false;
};
