#pragma once
// Turns a virtual camera by two angles, yaw (horizontal axis) and pitch (vertical axis), each
// driven by look input at its own maximum speed. The input comes from a LookInputProvider on the
// same object when there is one, otherwise from the axes' InputAxisValue set by code.
#include "engine/core/Component.h"

namespace eng {

enum class LookSpeedMode {
    MaxSpeed,        // degrees per second at full input
    InputValueGain,  // degrees per unit of input (suits per-frame deltas such as a mouse)
};
template <>
struct EnumNames<LookSpeedMode> {
    static constexpr const char* list[] = {"MaxSpeed", "InputValueGain"};
    static constexpr const char* const* names = list;
    static constexpr int count = 2;
};

struct LookAxis {
    // Settings
    float Value = 0;  // degrees
    float MinValue = -180;
    float MaxValue = 180;
    bool Wrap = true;  // wraps from one end to the other instead of stopping
    LookSpeedMode SpeedMode = LookSpeedMode::MaxSpeed;
    float MaxSpeed = 300;
    bool InvertInput = false;
    // State: this frame's input
    float InputAxisValue = 0;

    void Update(float dt);
};

template <>
struct Serde<LookAxis> {
    static void Read(const Json& j, LookAxis& m, LoadContext& ctx);
    static Json Write(const LookAxis& m, SaveContext& ctx);
    static void Copy(const LookAxis& s, LookAxis& d, CopyContext&) { d = s; }
};

// Supplies a look vector (x: yaw, y: pitch) each frame to the pan-and-tilt look on its object.
class LookInputProvider : public Component {
    ENG_COMPONENT(LookInputProvider, Component)
public:
    virtual Vector2 LookInput() = 0;
};

class PanTiltLook : public Component {
    ENG_COMPONENT(PanTiltLook, Component)
public:
    static void Describe(Schema<PanTiltLook>& s);

    // Settings
    LookAxis HorizontalAxis{};
    // Up input looks up, and pitch is positive looking down, hence the inverted default.
    LookAxis VerticalAxis{0, -70, 70, false, LookSpeedMode::MaxSpeed, 300, true, 0};

    void UpdateLook(float dt);
    Quaternion Rotation() const { return Euler(VerticalAxis.Value, HorizontalAxis.Value, 0); }
};

}  // namespace eng
