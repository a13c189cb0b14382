#pragma once
// Controls drawn on a canvas that act as device input: each writes its value into the control its
// path names on a virtual device ("<Gamepad>/leftStick", "<Mouse>/delta", "<Keyboard>/space"),
// where every enabled action bound to that control sees it like real input.
#include <string>

#include "engine/core/Component.h"
#include "engine/input/ControlPath.h"
#include "engine/ui/PointerEvents.h"

namespace eng::ui {

class OnScreenControl : public Component {
    ENG_COMPONENT(OnScreenControl, Component)
public:
    // The path of the control that receives the value; kept by the derived control as a setting.
    virtual const std::string& controlPathInternal() const = 0;
    virtual void SetControlPathInternal(const std::string& path) = 0;
    const std::string& controlPath() const { return controlPathInternal(); }
    void SetControlPath(const std::string& path);

protected:
    void SendValueToControl(float value);
    void SendValueToControl(const Vector2& value);
    void SentDefaultValueToControl();
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Resolve();
    input::ControlPath _path;
    std::string _resolvedText;
    bool _resolved = false;
    std::string _reportedText;
    bool _reported = false;
    bool _sentVector = false;
};

// A button that holds its control at 1 while pressed.
class OnScreenButton : public OnScreenControl, public IPointerDownHandler, public IPointerUpHandler {
    ENG_COMPONENT(OnScreenButton, OnScreenControl)
public:
    static void Describe(Schema<OnScreenButton>& s);
    std::string m_ControlPath;

    const std::string& controlPathInternal() const override { return m_ControlPath; }
    void SetControlPathInternal(const std::string& p) override { m_ControlPath = p; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
};

// A stick: the knob follows the finger within the movement range from its start and sends its
// offset divided by the range (-1..1 per axis).
class OnScreenStick : public OnScreenControl, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
    ENG_COMPONENT(OnScreenStick, OnScreenControl)
public:
    static void Describe(Schema<OnScreenStick>& s);
    std::string m_ControlPath;
    float m_MovementRange = 50;

    const std::string& controlPathInternal() const override { return m_ControlPath; }
    void SetControlPathInternal(const std::string& p) override { m_ControlPath = p; }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void OnStart() override;

private:
    Vector3 m_StartPos{0, 0, 0};
    Vector2 m_PointerDownPos{0, 0};
};

}  // namespace eng::ui
