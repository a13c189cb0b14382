#pragma once
// Drives a weapon (and its akimbo twin) from the Hit action of the shared input map: the press
// calls HitStart, a hold check then calls HitHold at once and after every physics step while
// Hit stays down, and HitEnd on the first physics step after the release. The controller
// listens only between its body's OnActivate and OnDeactivate. On the desktop the left mouse
// button fires too while the cursor is locked.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ik/AimSolver.h"
#include "engine/input/InputAction.h"
#include "game/arsenal/AbstractWeapon.h"

class GameControls;
class IActivatableDeactivatable;

class AbstractWeaponController : public eng::Component {
    ENG_COMPONENT(AbstractWeaponController, eng::Component)
public:
    static void Describe(eng::Schema<AbstractWeaponController>& s);

    // Settings
    eng::Ref<eng::Component> ActivateDeactivateWith;  // an IActivatableDeactivatable
    eng::Ref<eng::AimSolver> _rightIkAim;
    eng::Ref<eng::AimSolver> _leftIkAim;

    // State
    eng::Ref<AbstractWeapon> Weapon;
    eng::Ref<AbstractWeapon> Weapon2;  // the akimbo twin, or none
    eng::RoutineHandle _holdCoroutine;
    eng::RoutineHandle _delayCoroutine;
    eng::WaitSeconds waitForZoom{0.5f};
    static inline ::GameControls* GameControls = nullptr;

    // Notifications
    eng::Event<AbstractWeapon*, AbstractWeapon*> OnWeaponSelected;
    eng::Event<> OnShooted;

    void Activate();
    void Deactivate();
    void EnableWeapon();
    void DisableWeapon();
    virtual void HitPressed(const eng::input::CallbackContext& context);
    eng::Routine HitDelay(eng::WaitSeconds wait);
    void HitStop();
    bool IsListening() const { return _listening; }
    // Hit is down: the action, or the left mouse button when the press came from it.
    bool HitHeld() const;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    // Press steps 1 to 4, shared by the direct and the delayed press.
    void Press();
    // Ends a hold without telling the weapon (the weapon it drove is gone).
    void DropHold();

private:
    eng::Routine HoldCheck();
    IActivatableDeactivatable* Body() const;
    bool _listening = false;
    bool _mouseHold = false;  // the running hold began with the locked-cursor mouse button
};
