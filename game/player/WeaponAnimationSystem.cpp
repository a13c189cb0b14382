/*
 * Ties three outside signals to the player's upper body. The slot's events pass through
 * SetupWeapon and ClearWeapon, which move the recoil handlers from gun to gun; the aim input flips
 * IsAimOn and tweens the solver weights; the puppet's pose event runs the solvers in a fixed
 * order. IsAimOn links the last two, since OnPuppetWrite solves the arms only while it is set.
 * What OnCreate and OnStart subscribe, OnDestroy takes off.
 */
#include "game/player/WeaponAnimationSystem.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/input/GameControls.h"
#include "game/player/CharacterThirdPerson.h"
#include "game/player/IUpdateAfterIK.h"
#include "game/player/WeaponController.h"

void WeaponAnimationSystem::Describe(eng::Schema<WeaponAnimationSystem>& s) {
    s.Field("UpdateAfterIKArray", &WeaponAnimationSystem::UpdateAfterIKArray, "updated after the IK, in order")
        .Field("_mixer", &WeaponAnimationSystem::_mixer, "the player's mixer; layer 1 plays weapon clips")
        .Field("_weaponController", &WeaponAnimationSystem::_weaponController, "the player's weapon slot")
        .Field("_characterController", &WeaponAnimationSystem::_characterController, "the mover, told of the aim")
        .Field("_puppet", &WeaponAnimationSystem::_puppet, "the puppet whose pose drives the IK pass")
        .Field("_leftHandPosT", &WeaponAnimationSystem::_leftHandPosT, "grip where the left hand goes")
        .Field("_rightIkAim", &WeaponAnimationSystem::_rightIkAim, "aim solver of the right weapon arm")
        .Field("_leftIkAim", &WeaponAnimationSystem::_leftIkAim, "aim solver of the left (akimbo) arm")
        .Field("_lookAt", &WeaponAnimationSystem::_lookAt, "look-at solver")
        .Field("_leftArmIK", &WeaponAnimationSystem::_leftArmIK, "limb solver of the left arm")
        .Field("_handOffset", &WeaponAnimationSystem::_handOffset, "hand offset pose")
        .Field("_grounder", &WeaponAnimationSystem::_grounder, "full-body solver of the grounder")
        .Field("_recoil", &WeaponAnimationSystem::_recoil, "recoil of the right weapon")
        .Field("_recoil2", &WeaponAnimationSystem::_recoil2, "recoil of the left weapon")
        .Field("crossfadeTime", &WeaponAnimationSystem::crossfadeTime, "seconds of a full weight change")
        .Op("ToggleAim", &WeaponAnimationSystem::ToggleAim)
        .Op("AimSetEnable", &WeaponAnimationSystem::AimSetEnable)
        .Op("ClearWeapon", &WeaponAnimationSystem::ClearWeapon)
        .Op("StopLayer", &WeaponAnimationSystem::StopLayer);
}

// Subscribes ahead of the start, so a weapon picked in another component's OnStart is heard. A
// slot that announced its weapon before this ran is caught up with in OnStart.
void WeaponAnimationSystem::OnCreate() {
    if (WeaponController* slot = _weaponController.Get()) {
        slot->OnWeaponSelected.Add(this, &WeaponAnimationSystem::SetupWeapon);
        slot->OnWeaponClear.Add(this, &WeaponAnimationSystem::ClearWeapon);
    }
}

void WeaponAnimationSystem::OnStart() {
    // Solved by hand in the IK pass below, never by themselves.
    for (eng::Component* c : {static_cast<eng::Component*>(_rightIkAim.Get()),
                              static_cast<eng::Component*>(_leftIkAim.Get()),
                              static_cast<eng::Component*>(_lookAt.Get()),
                              static_cast<eng::Component*>(_handOffset.Get()),
                              static_cast<eng::Component*>(_leftArmIK.Get())})
        if (c) c->SetEnabled(false);
    if (eng::RecoilSolver* r = _recoil.Get())
        if (eng::FullBodySolver* ik = r->ik.Get()) ik->SetEnabled(false);
    if (eng::RagdollPuppet* p = _puppet.Get()) p->OnPoseWritten.Add(this, &WeaponAnimationSystem::OnPuppetWrite);
    InputProvider::GameControls().Player().AimMode()->performed.Add(this, &WeaponAnimationSystem::ToggleAimAction);
    _aimListening = true;
    // The slot may have announced this weapon already; SetupWeapon then takes the same handlers
    // off and attaches them again.
    if (WeaponController* slot = _weaponController.Get())
        if (slot->Weapon) SetupWeapon(slot->Weapon.Get(), slot->Weapon2.Get());
}

void WeaponAnimationSystem::OnDestroy() {
    if (WeaponController* slot = _weaponController.Get()) {
        slot->OnWeaponSelected.Remove(this, &WeaponAnimationSystem::SetupWeapon);
        slot->OnWeaponClear.Remove(this, &WeaponAnimationSystem::ClearWeapon);
    }
    if (eng::RagdollPuppet* p = _puppet.Get()) p->OnPoseWritten.Remove(this, &WeaponAnimationSystem::OnPuppetWrite);
    if (_aimListening)
        if (::GameControls* map = InputProvider::Current())
            map->Player().AimMode()->performed.Remove(this, &WeaponAnimationSystem::ToggleAimAction);
    ClearWeapon();
}

// Starts from the weight the solver has now, so a toggle in mid-blend turns around without a jump:
// switched off at 0.4, it falls from 0.4 to 0, again over the full 0.3 s. The old tween is killed
// first because two running tweens would both write positionWeight.
void WeaponAnimationSystem::BlendWeight(eng::AimSolver* solver, float to, eng::Tween& tween) {
    if (!solver) return;
    tween.Kill();
    tween = eng::Tweens::Float(solver, solver->positionWeight, to, kAimBlendTime,
                               [solver](float w) { solver->positionWeight = w; })
                .SetEase(eng::Ease::InOutQuad);
}

// The left arm is blended only when there is a second gun. IsAimOn and the mover are updated
// before OnAimToggled is raised, so a listener that reads them sees the new state; the slot's
// listener interrupts firing on both guns.
void WeaponAnimationSystem::ToggleAim() {
    const bool on = !IsAimOn;
    BlendWeight(_rightIkAim.Get(), on ? 1.0f : 0.0f, _rightBlend);
    if (_weapon2) BlendWeight(_leftIkAim.Get(), on ? 1.0f : 0.0f, _leftBlend);
    IsAimOn = on;
    if (CharacterThirdPerson* c = _characterController.Get()) c->SetIsAiming(on);
    OnAimToggled.Raise(on);
}

void WeaponAnimationSystem::AimSetEnable(bool enable) {
    // Asking for the present state does nothing: no blend restarts and no OnAimToggled interrupts
    // the firing.
    if (IsAimOn != enable) ToggleAim();
}

// Idempotent: the slot announces a weapon at its creation and again when this starts, and each
// shot must kick the recoil once.
void WeaponAnimationSystem::SetupWeapon(AbstractWeapon* weapon, AbstractWeapon* weapon2) {
    ClearWeapon();
    _weapon = weapon;
    if (weapon) weapon->OnShoot.Add(this, &WeaponAnimationSystem::Recoil);
    _weapon2 = weapon2;
    if (weapon2) weapon2->OnShoot.Add(this, &WeaponAnimationSystem::Recoil2);
}

void WeaponAnimationSystem::ClearWeapon() {
    if (AbstractWeapon* w = _weapon.Get()) w->OnShoot.Remove(this, &WeaponAnimationSystem::Recoil);
    if (AbstractWeapon* w = _weapon2.Get()) w->OnShoot.Remove(this, &WeaponAnimationSystem::Recoil2);
    _weapon = nullptr;
    _weapon2 = nullptr;
}

void WeaponAnimationSystem::Recoil(eng::Vector3, eng::Quaternion) {
    if (eng::RecoilSolver* r = _recoil.Get()) r->Fire(1);
}

void WeaponAnimationSystem::Recoil2(eng::Vector3, eng::Quaternion) {
    if (eng::RecoilSolver* r = _recoil2.Get()) r->Fire(1);
}

// Works from the whole body out to the hands: a full-body solve after the arms could move them off
// the aim just found.
void WeaponAnimationSystem::OnPuppetWrite() {
    eng::RagdollPuppet* puppet = _puppet.Get();
    if (puppet && puppet->IsAlive()) {
        if (eng::FullBodySolver* g = _grounder.Get()) g->Solve();
        if (eng::LookAtSolver* l = _lookAt.Get()) l->Solve();
        if (IsAimOn) {
            if (eng::AimSolver* a = _rightIkAim.Get(); a && a->aimTransform) a->Solve();
            if (eng::AimSolver* a = _leftIkAim.Get(); a && a->aimTransform) a->Solve();
            eng::LimbSolver* arm = _leftArmIK.Get();
            eng::Transform* grip = _leftHandPosT.Get();
            if (arm && grip) {
                // The goal is read after the aim solves, so a grip that moves with the aimed gun
                // is taken at its final place.
                arm->SetGoal(grip->Position(), grip->Rotation());
                arm->Solve();
            }
        }
    }
    // Outside the alive check, so the guns and the followers are updated for a dead puppet too.
    // The followers come last, in array order, and an entry that is no IUpdateAfterIK is skipped.
    if (AbstractWeapon* w = _weapon.Get()) w->HoldFinalAimPose();
    if (AbstractWeapon* w = _weapon2.Get()) w->HoldFinalAimPose();
    for (const eng::Ref<eng::Component>& c : UpdateAfterIKArray)
        if (IUpdateAfterIK* u = dynamic_cast<IUpdateAfterIK*>(c.Get())) u->ManualUpdate();
}

void WeaponAnimationSystem::PlayWeaponAnimation(const eng::PlaySetup& clip) {
    eng::AnimationMixer* mixer = _mixer.Get();
    if (!mixer) return;
    if (eng::AnimState* state = mixer->Layer(kWeaponLayer).Play(clip)) {
        // Cleared first, so a state that Play hands out a second time does not collect one
        // StopLayer per call.
        state->OnEnd.Clear();
        state->OnEnd.Add(this, [this] { StopLayer(); }, this);
    }
}

void WeaponAnimationSystem::StopLayer() {
    if (eng::AnimationMixer* mixer = _mixer.Get()) mixer->Layer(kWeaponLayer).Stop();
}

// Moves one child's weight by one frame's step, so it must be called each frame until the target
// is reached. With crossfadeTime 0.2 and a frame of 0.02 s the step is 0.1: for a target of 1,
// 0.35 goes to 0.45, and 0.95, closer than one step, lands on exactly 1 instead of overshooting.
// The other children keep their weights.
void WeaponAnimationSystem::DirectCrossFade(int index, float target) {
    eng::ManualBlendState* m = _aimingMixerState;
    if (!m || index < 0 || index >= m->ChildCount()) return;
    const float w = m->Child(index)->Weight();
    const float step = eng::Time::DeltaTime() / crossfadeTime;
    m->SetChildWeight(index, std::fabs(target - w) < step ? target : w + (target > w ? step : -step));
}
