/*
 * Declares the two halves of one press cycle: Press sets the pressed flag and schedules Unpress,
 * which raises the event and clears the flag.
 */
#pragma once
// A button that shrinks when clicked and, 0.15 s later, raises OnPressed and grows back.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneEvent.h"

namespace eng::ui {
class Button;
}

class ScaleButton : public eng::Component {
    ENG_COMPONENT(ScaleButton, eng::Component)
public:
    static void Describe(eng::Schema<ScaleButton>& s);

    // Raised by Unpress itself, so calling that directly raises it without a press before.
    eng::SceneEvent OnPressed;

    void Press();
    void Unpress();
    bool IsPressed() const { return _isPressed; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Routine UnpressLater();

    float _maxScale = 1;
    float _minScale = 0.9f;
    // Looked up on the own object at creation; without one, no click is listened to and only
    // direct calls run the cycle.
    eng::Ref<eng::ui::Button> _button;
    eng::Ref<eng::Transform> _transform;
    bool _isPressed = false;
};
