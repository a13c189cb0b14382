#pragma once
// Touch controls. Controls is the base of every on-screen control that reads the input map: it
// keeps the touch controls' own instance of the map (built by the first touch control, enabled
// whenever one is enabled, never disabled). Buttons raise their scene list on each press of
// their action; the joysticks expose positions for scene bindings.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"
#include "engine/input/InputAction.h"
#include "game/core/input/GameControls.h"

class Controls : public eng::Component {
    ENG_COMPONENT(Controls, eng::Component)
public:
    // The touch controls' instance; null until the first touch control is created.
    static ::GameControls* GameControls() { return _gameControls; }
    static void SetGameControls(::GameControls* controls) { _gameControls = controls; }
    // Drops the instance this class built (a fresh engine in tests).
    static void ResetForTests();

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    static ::GameControls* _gameControls;
    static std::unique_ptr<::GameControls> _owned;
};

class ButtonControls : public Controls {
    ENG_COMPONENT(ButtonControls, Controls)
public:
    static void Describe(eng::Schema<ButtonControls>& s);

    // Settings
    eng::SceneEvent OnPressed;

    virtual bool IsHolded();
    virtual void Action(const eng::input::CallbackContext& context);
};

class HitButton : public ButtonControls {
    ENG_COMPONENT(HitButton, ButtonControls)
public:
    bool IsHolded() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class JumpButton : public ButtonControls {
    ENG_COMPONENT(JumpButton, ButtonControls)
public:
    bool IsHolded() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class Joystick : public Controls {
    ENG_COMPONENT(Joystick, Controls)
public:
    virtual eng::Vector2 GetPosition();
};

class JoystickMovement : public Joystick {
    ENG_COMPONENT(JoystickMovement, Joystick)
public:
    eng::Vector2 GetPosition() override;
};
