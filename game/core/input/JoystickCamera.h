#pragma once
// The camera drag pad: the knob follows the finger, and each frame the knob's whole-pixel movement
// becomes the output (75 per pixel-second), which decays toward zero while the finger rests.
// The pad itself is invisible; the knob's images show only while a finger is on the pad.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/core/input/Controls.h"

class JoystickCamera : public Controls,
                       public eng::ui::IPointerDownHandler,
                       public eng::ui::IDragHandler,
                       public eng::ui::IPointerUpHandler {
    ENG_COMPONENT(JoystickCamera, Controls)
public:
    static void Describe(eng::Schema<JoystickCamera>& s);

    // Settings
    eng::Ref<eng::Transform> _handle;

    // State
    float _posX = 0;
    float _posY = 0;
    eng::Vector2 _pointer{0, 0};
    bool _isLocked = false;

    eng::Vector2 GetPosition() const { return {_posX, _posY}; }
    void Lock() { _isLocked = true; }
    void Unlock() { _isLocked = false; }

    void OnPointerDown(eng::ui::PointerEventData& e) override;
    void OnDrag(eng::ui::PointerEventData& e) override;
    void OnPointerUp(eng::ui::PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    float Axis(float& pointer, float knob, float output, float dt) const;
    void ShowKnob(bool on);
};
