#pragma once
// The animated look of the second controller: blends idle, walk and run by its speed, plays the
// board pose, a three-piece jump, a climb blend, and dig and hit actions on the second layer with
// body masks, and tells the controller when an action animation has ended. Its animator's update
// runs the controller's state machine, so a controller without a skin makes no per-frame steps.
// The feet follow the animation only: the engine's animator has no per-foot IK goals.
#include <memory>
#include <string>

#include "engine/animation/AnimState.h"
#include "engine/animation/AnimationMixer.h"
#include "engine/animation/Transitions.h"
#include "engine/core/Component.h"

class Character;
class WeaponForOldController;

class CharacterSkin : public eng::Component {
    ENG_COMPONENT(CharacterSkin, eng::Component)
public:
    static void Describe(eng::Schema<CharacterSkin>& s);

    void SetupCharacter(Character* character);
    void UpdateWeaponData(WeaponForOldController* weapon);
    void PlayIdle();
    void UpdateIdle();
    void PlayRun();
    void UpdateRun();
    void PlayHover();
    void PlayJump();
    void SlowJump();
    void EndJump();
    void StopJumpAnimation();
    void PlayClimb();
    void UpdateClimb();
    void Dig();
    void Hit();
    void HitIdle();
    void ActionEnd();

    Character* GetCharacter() const { return _character.Get(); }
    eng::LinearBlendState* RunMixer() const { return _runMixerTransition; }
    eng::LinearBlendState* ClimbMixer() const { return _climbMixerTransition; }
    std::shared_ptr<eng::ClipSetup> DigClipTransition, HitClipTransition, ActionTransition;

    // Settings
    std::string SkinId;
    eng::Ref<Character> _character;
    eng::Ref<eng::AnimationMixer> _mixer;
    std::shared_ptr<eng::ClipSetup> _idleClipTransition, _walkClipTransition, _runClipTransition;
    std::shared_ptr<eng::ClipSetup> _hoverClipTransition;
    std::shared_ptr<eng::ClipSetup> _jumpStandClipTransition, _jumpClipTransition, _jumpEndClipTransition;
    std::shared_ptr<eng::ClipSetup> _digClipTransition, _hitClipTransition;
    std::shared_ptr<eng::ClipSetup> _climbUpClipTransition, _climbDownClipTransition;
    std::shared_ptr<eng::BodyMask> _topBodyMask, _fullBodyMask;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void Hook(bool on);
    void AttachHooks() { Hook(true); }
    void StateRun();
    void PlayAction(const std::shared_ptr<eng::ClipSetup>& clip, const std::shared_ptr<eng::BodyMask>& mask);
    eng::MixerLayer* Upper();

    // State
    eng::LinearBlendState* _runMixerTransition = nullptr;
    eng::LinearBlendState* _climbMixerTransition = nullptr;
    eng::AnimState* _upperState = nullptr;  // the second layer's state whose end this skin follows
    bool _hooked = false;
    bool _waitingForStates = false;
};
