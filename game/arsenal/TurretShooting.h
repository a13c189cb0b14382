#pragma once
// The turret's fire loop: while the player holds TurretShoot in a manned turret with bullets
// left, one shot each 0.05 s (at most one a frame, alternating left and right gun, the first from
// the left), a bullet spent for each whether or not that gun's own gate lets the shot out. The
// view narrows from 23° to 20° and the look slows while firing. An empty stock flares the
// out-of-bullets hint and winds the firing effect down.
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/input/InputAction.h"

class GameControls;
class Turret;
class TurretAim;
class TurretAmmo;
class TurretGun;
class TurretUI;

class TurretShooting : public eng::Component {
    ENG_COMPONENT(TurretShooting, eng::Component)
public:
    static void Describe(eng::Schema<TurretShooting>& s);
    static constexpr float kShotInterval = 0.05f;
    static constexpr float kFieldOfView = 23.0f;
    static constexpr float kMaxFocus = 3.0f;  // degrees of zoom while firing
    static constexpr float kLookSpeed = 150.0f;
    static constexpr float kLookSpeedFiring = 90.0f;
    static constexpr float kWindDown = 0.05f;  // real seconds before the firing effect stops

    // Settings
    eng::Ref<TurretAim> _aim;
    eng::Ref<eng::VirtualCamera> _turretCamera;
    eng::Ref<TurretAmmo> _ammo;
    eng::Ref<TurretUI> _ui;
    eng::Ref<TurretGun> _leftGun;
    eng::Ref<TurretGun> _rightGun;
    eng::Ref<eng::Transform> _leftAim;
    eng::Ref<eng::Transform> _rightAim;
    eng::Ref<eng::Transform> _aimTarget;
    eng::Ref<eng::FeedbackPlayer> _mainFeedback;
    eng::Ref<eng::FeedbackPlayer> _endFeedback;

    // State
    static inline ::GameControls* _gameControls = nullptr;
    bool _isLeftGunShooting = false;
    float _shootTime = 0;
    float _focusView = 0;
    bool _isShooting = false;

    void ShootingStart();
    void ShootingStart(const eng::input::CallbackContext&) { ShootingStart(); }
    void ShootingEnd();
    void ShootingEnd(const eng::input::CallbackContext&) { ShootingEnd(); }
    void Shoot();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    eng::Routine WindDown();
    void SetLookSpeed(float speed);
    eng::Ref<Turret> _turret;
    eng::RoutineHandle _windDown;
};
