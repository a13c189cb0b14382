#pragma once
// The player's upper-body aiming. The aim mode (AimMode, or the first press of Hit) blends the
// weapon arms' aim solvers in over 0.3 s; all of the player's IK is solved here, right after the
// ragdoll puppet has written its pose and only while it is alive, then the objects that follow
// the final pose are updated. Each shot kicks the recoil of the weapon that fired.
#include <vector>

#include "engine/animation/AnimState.h"
#include "engine/animation/AnimationMixer.h"
#include "engine/animation/Transitions.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ik/AimSolver.h"
#include "engine/ik/FullBodySolver.h"
#include "engine/ik/LimbSolver.h"
#include "engine/ik/LookAtSolver.h"
#include "engine/ik/PoseOffset.h"
#include "engine/ik/RecoilSolver.h"
#include "engine/input/InputAction.h"
#include "engine/puppet/RagdollPuppet.h"
#include "engine/tween/Tween.h"
#include "game/arsenal/AbstractWeapon.h"

class WeaponController;
class CharacterThirdPerson;

class WeaponAnimationSystem : public eng::Component {
    ENG_COMPONENT(WeaponAnimationSystem, eng::Component)
public:
    static void Describe(eng::Schema<WeaponAnimationSystem>& s);
    static constexpr float kAimBlendTime = 0.3f;
    static constexpr int kWeaponLayer = 1;

    // Settings
    std::vector<eng::Ref<eng::Component>> UpdateAfterIKArray;  // each an IUpdateAfterIK
    eng::Ref<eng::AnimationMixer> _mixer;
    eng::Ref<WeaponController> _weaponController;
    eng::Ref<CharacterThirdPerson> _characterController;
    eng::Ref<eng::RagdollPuppet> _puppet;
    eng::Ref<eng::Transform> _leftHandPosT;
    eng::Ref<eng::AimSolver> _rightIkAim;
    eng::Ref<eng::AimSolver> _leftIkAim;
    eng::Ref<eng::LookAtSolver> _lookAt;
    eng::Ref<eng::LimbSolver> _leftArmIK;
    eng::Ref<eng::PoseOffset> _handOffset;
    eng::Ref<eng::FullBodySolver> _grounder;
    eng::Ref<eng::RecoilSolver> _recoil;
    eng::Ref<eng::RecoilSolver> _recoil2;
    float crossfadeTime = 0.2f;

    // State
    eng::ManualBlendState* _aimingMixerState = nullptr;  // made by whoever plays the aiming mixer
    bool IsAimOn = false;
    eng::Ref<AbstractWeapon> _weapon;
    eng::Ref<AbstractWeapon> _weapon2;

    static inline eng::Event<bool> OnAimToggled;

    void ToggleAim();
    void AimSetEnable(bool enable);
    void SetupWeapon(AbstractWeapon* weapon, AbstractWeapon* weapon2);
    void ClearWeapon();
    void PlayWeaponAnimation(const eng::PlaySetup& clip);
    void StopLayer();
    void DirectCrossFade(int index, float target);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void ToggleAimAction(const eng::input::CallbackContext&) { ToggleAim(); }
    void OnPuppetWrite();
    void Recoil(eng::Vector3, eng::Quaternion);
    void Recoil2(eng::Vector3, eng::Quaternion);
    static void BlendWeight(eng::AimSolver* solver, float to, eng::Tween& tween);

    eng::Tween _rightBlend;
    eng::Tween _leftBlend;
    bool _aimListening = false;
};
