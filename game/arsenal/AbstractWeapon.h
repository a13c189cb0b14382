#pragma once
// A weapon knows nothing of input: its controller drives it through HitStart (press), HitHold
// (at once, then once per physics step while held), HitEnd (release) and HitIterrupt (something
// else broke the hold). Effects (tracers, sounds, decals, recoil) follow its notifications.
#include "engine/core/Event.h"
#include "engine/physics/Physics.h"
#include "game/arsenal/AbstractItem.h"

class WeaponController;

class AbstractWeapon : public AbstractItem {
    ENG_COMPONENT(AbstractWeapon, AbstractItem)
public:
    static void Describe(eng::Schema<AbstractWeapon>& s);

    // Settings
    eng::Ref<eng::Transform> AimTransform;  // the muzzle: shots start here along its forward
    int _layerMask = eng::Physics::DefaultRaycastLayers;

    // Notifications
    eng::Event<eng::Vector3, eng::Quaternion> OnShoot;
    eng::Event<eng::Vector3, eng::Vector3> OnTracerCasted;
    eng::Event<const eng::RaycastHit&> OnHit;

    virtual void HitStart() {}
    virtual void HitHold() {}
    virtual void HitIterrupt() { HitEnd(); }
    virtual void HitEnd() {}
    virtual void Setup(WeaponController* controller) { (void)controller; }

    // The muzzle pose (this object's when no aim transform is set). While an IK pass holds the
    // weapon, the pose it left after the last pass: the puppet puts the animated pose back after
    // drawing, and the next frame's shots must leave from where the player saw the gun.
    eng::Vector3 AimPosition() const;
    eng::Quaternion AimRotation() const;
    eng::Vector3 AimForward() const;
    // Three angles drawn in [-spread, spread] degrees turn the aim's forward.
    eng::Vector3 SpreadDirection(float spread) const;
    // Called by the IK pass once the final pose is solved.
    void HoldFinalAimPose();

protected:
    // The shot gate on game time: open when the clock is strictly past `shotTime`, which then
    // moves on by `delay`.
    static bool PassGate(float& shotTime, float delay);

private:
    bool FinalPoseValid() const;
    eng::Vector3 _finalPosition{0, 0, 0};
    eng::Quaternion _finalRotation = eng::QuatIdentity();
    uint64_t _finalPoseFrame = 0;
    bool _hasFinalPose = false;
};
