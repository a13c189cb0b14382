/*
 * Runs the fire of a manned turret. The input event starts a burst and its effect, while OnFrame
 * polls the held button to ease the view, set the look speed and time the shots; Shoot then aims
 * both muzzles, spends a bullet and fires one gun. A burst ends in ShootingEnd, on release or on
 * an empty stock, and WindDown stops the effect later. The release handler stays subscribed from
 * the start of a burst until its wind-down finishes or a new burst replaces it.
 */
#include "game/arsenal/TurretShooting.h"

#include "engine/camera/PanTiltLook.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/arsenal/Turret.h"
#include "game/arsenal/TurretAim.h"
#include "game/arsenal/TurretAmmo.h"
#include "game/arsenal/TurretGun.h"
#include "game/arsenal/TurretUI.h"
#include "game/core/input/GameControls.h"

void TurretShooting::Describe(eng::Schema<TurretShooting>& s) {
    s.Field("_aim", &TurretShooting::_aim, "the crosshair")
        .Field("_turretCamera", &TurretShooting::_turretCamera, "the turret's camera: lens and look speeds")
        .Field("_ammo", &TurretShooting::_ammo, "the bullet stock")
        .Field("_ui", &TurretShooting::_ui, "the ammo display")
        .Field("_leftGun", &TurretShooting::_leftGun, "the left gun")
        .Field("_rightGun", &TurretShooting::_rightGun, "the right gun")
        .Field("_leftAim", &TurretShooting::_leftAim, "turned toward the target before each shot")
        .Field("_rightAim", &TurretShooting::_rightAim, "turned toward the target before each shot")
        .Field("_aimTarget", &TurretShooting::_aimTarget, "the point shot at")
        .Field("_mainFeedback", &TurretShooting::_mainFeedback, "the firing effect")
        .Field("_endFeedback", &TurretShooting::_endFeedback, "the wind-down effect")
        .Op("ShootingStart", static_cast<void (TurretShooting::*)()>(&TurretShooting::ShootingStart))
        .Op("ShootingEnd", static_cast<void (TurretShooting::*)()>(&TurretShooting::ShootingEnd));
}

void TurretShooting::OnCreate() {
    // OnFrame and the burst methods use this pointer without a null test, so it has to be set
    // here.
    _gameControls = &InputProvider::GameControls();
    _turret = GetComponent<Turret>();
    _gameControls->Player().TurretShoot()->performed.Add(
        this, static_cast<void (TurretShooting::*)(const eng::input::CallbackContext&)>(&TurretShooting::ShootingStart));
}

void TurretShooting::OnFrame() {
    Turret* turret = _turret.Get();
    if (!turret || !turret->isActivated()) return;
    const float dt = eng::Time::DeltaTime();
    const float k = eng::Clamp(2.0f * dt, 0.0f, 1.0f);
    // Uses the focus left by the previous frame: the larger _focusView is, the narrower the view.
    if (eng::VirtualCamera* cam = _turretCamera.Get()) cam->FieldOfView = kFieldOfView - _focusView;
    TurretAim* aim = _aim.Get();
    // Polling the button undoes the focus even when no burst had begun. _shootTime is left alone,
    // so time held before a release counts toward the next shot.
    if (!_gameControls->Player().TurretShoot()->IsPressed()) {
        SetLookSpeed(kLookSpeed);
        if (aim) aim->Unfocus();
        _focusView = eng::Lerp(_focusView, 0.0f, k);
        return;
    }
    TurretAmmo* ammo = _ammo.Get();
    // A missing stock counts as an empty one.
    if (!ammo || ammo->Bullets() <= 0) {
        if (TurretUI* ui = _ui.Get()) ui->ShowNoBullets();
        ShootingEnd();
        return;
    }
    if (aim) aim->Focus();
    _focusView = eng::Lerp(_focusView, kMaxFocus, k);
    SetLookSpeed(kLookSpeedFiring);
    _shootTime += dt;
    if (_shootTime >= kShotInterval) {
        // Starting again from zero gives at most one shot per frame and drops the excess: an
        // interval of 0.1 s with 0.03 s frames would fire every 0.12 s.
        _shootTime = 0;
        Shoot();
    }
}

void TurretShooting::SetLookSpeed(float speed) {
    eng::VirtualCamera* cam = _turretCamera.Get();
    if (!cam) return;
    // A camera without this component keeps its own look speed.
    if (eng::PanTiltLook* look = cam->GetComponent<eng::PanTiltLook>()) {
        look->HorizontalAxis.MaxSpeed = speed;
        look->VerticalAxis.MaxSpeed = speed;
    }
}

void TurretShooting::Shoot() {
    if (eng::Transform* target = _aimTarget.Get()) {
        // Both muzzles turn although one gun fires, so the waiting one follows the target too.
        for (eng::Transform* muzzle : {_leftAim.Get(), _rightAim.Get()}) {
            if (!muzzle) continue;
            const eng::Vector3 d = target->Position() - muzzle->Position();
            const float len = eng::Magnitude(d);
            // Along the zero direction the muzzle keeps its turn.
            if (len >= 1e-5f) muzzle->SetRotation(eng::LookRotation(d / len));
        }
    }
    // Bullets are counted here, once per call; TurretGun itself knows nothing of the stock.
    if (TurretAmmo* ammo = _ammo.Get()) ammo->DecreaseBullets();
    // The flag means the left gun had the last turn: false picks the left and becomes true, so the
    // next shot goes to the right. It flips even when the chosen gun is missing.
    TurretGun* gun = _isLeftGunShooting ? _rightGun.Get() : _leftGun.Get();
    _isLeftGunShooting = !_isLeftGunShooting;
    if (gun) gun->HitStart();
}

void TurretShooting::ShootingStart() {
    // Only a manned turret answers the trigger: TurretShoot is heard by every turret in the scene.
    Turret* turret = _turret.Get();
    if (!turret || !turret->isActivated()) return;
    TurretAmmo* ammo = _ammo.Get();
    // With no bullets the burst and its effect never begin; the display's message comes from
    // OnFrame while the button is held.
    if (!ammo || ammo->Bullets() <= 0) return;
    if (_windDown.Running()) {
        // A new burst inside the wind-down keeps the firing effect going.
        StopRoutine(_windDown);
        _windDown = {};
        // The stopped routine would have removed this handler. Left in place, it would be
        // subscribed a second time by the Add below.
        _gameControls->Player().TurretShoot()->canceled.Remove(
            this, static_cast<void (TurretShooting::*)(const eng::input::CallbackContext&)>(&TurretShooting::ShootingEnd));
    }
    _isShooting = true;
    if (eng::FeedbackPlayer* f = _mainFeedback.Get()) f->Play();
    _gameControls->Player().TurretShoot()->canceled.Add(
        this, static_cast<void (TurretShooting::*)(const eng::input::CallbackContext&)>(&TurretShooting::ShootingEnd));
}

void TurretShooting::ShootingEnd() {
    // On an empty stock OnFrame calls this every frame the button is held; the flag lets only the
    // first call through, so each burst gets one end effect and one wind-down.
    if (!_isShooting) return;
    _isShooting = false;
    if (eng::FeedbackPlayer* f = _endFeedback.Get()) f->Play();
    // The handle is kept so that ShootingStart can cut the wind-down short.
    _windDown = StartRoutine(WindDown());
}

eng::Routine TurretShooting::WindDown() {
    // Waits in real time, so game time scale does not stretch it. A new burst stops the routine at
    // this point, and the steps below then do not run.
    co_await eng::WaitRealSeconds{kWindDown};
    if (eng::FeedbackPlayer* f = _mainFeedback.Get()) f->Stop();
    // Removed here and not in ShootingEnd, which may itself be running from this event.
    _gameControls->Player().TurretShoot()->canceled.Remove(
        this, static_cast<void (TurretShooting::*)(const eng::input::CallbackContext&)>(&TurretShooting::ShootingEnd));
    _windDown = {};
}
