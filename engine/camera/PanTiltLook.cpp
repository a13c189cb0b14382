/*
 * Turns look input into yaw and pitch angles and reads and writes the axis settings as JSON.
 * UpdateLook copies the provider's vector into both axes, then lets each axis scale, add and limit
 * its own value.
 */
#include "engine/camera/PanTiltLook.h"

#include <cmath>

namespace eng {

void LookAxis::Update(float dt) {
    float input = InvertInput ? -InputAxisValue : InputAxisValue;
    // At MaxSpeed 300, input 0.5 over 0.02 s turns 3 degrees. In gain mode the input is already a
    // per-frame amount, so multiplying by dt would make the turn depend on frame rate.
    float delta = SpeedMode == LookSpeedMode::MaxSpeed ? input * MaxSpeed * dt : input * MaxSpeed;
    Value += delta;
    float range = MaxValue - MinValue;
    if (Wrap && range > 0) {
        if (Value > MaxValue || Value < MinValue) {
            // From -180 to 180, a value of 190 gives 370 mod 360 = 10, hence -170. For -190, fmod
            // keeps the minus sign and gives -10, so adding the range makes 350, hence 170.
            float r = std::fmod(Value - MinValue, range);
            if (r < 0) r += range;
            Value = MinValue + r;
        }
    } else {
        // Also taken when wrapping is on but both limits are equal, as fmod by a zero range would
        // give NaN.
        Value = Clamp(Value, MinValue, MaxValue);
    }
}

namespace {
const char* const kAxisKeys[] = {"Value", "MinValue", "MaxValue", "Wrap", "SpeedMode", "MaxSpeed", "InvertInput"};
}

void Serde<LookAxis>::Read(const Json& j, LookAxis& m, LoadContext& ctx) {
    if (!j.is_object()) ThrowSetting("a look axis {\"Value\", \"MinValue\", \"MaxValue\", ...}", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        // A misspelled key raises an error instead of being passed over. A new setting has to be
        // added to kAxisKeys as well as to Read and Write.
        for (const char* k : kAxisKeys) known = known || it.key() == k;
        if (!known) throw SettingError("unknown look axis key \"" + it.key() + "\"");
    }
    auto read = [&](const char* key, auto& field) {
        // An absent key leaves the field as it was, so an axis can be given in part.
        if (j.contains(key)) Serde<std::decay_t<decltype(field)>>::Read(j[key], field, ctx);
    };
    read("Value", m.Value);
    read("MinValue", m.MinValue);
    read("MaxValue", m.MaxValue);
    read("Wrap", m.Wrap);
    read("SpeedMode", m.SpeedMode);
    read("MaxSpeed", m.MaxSpeed);
    read("InvertInput", m.InvertInput);
    // Checked after all reads, because a single given limit is compared with the one already held.
    // Equal limits pass.
    if (m.MaxValue < m.MinValue) throw SettingError("look axis MaxValue is below MinValue");
}

// InputAxisValue is left out: it is per-frame state, and Read would reject it as unknown.
Json Serde<LookAxis>::Write(const LookAxis& m, SaveContext& ctx) {
    return Json{{"Value", m.Value},
                {"MinValue", m.MinValue},
                {"MaxValue", m.MaxValue},
                {"Wrap", m.Wrap},
                {"SpeedMode", Serde<LookSpeedMode>::Write(m.SpeedMode, ctx)},
                {"MaxSpeed", m.MaxSpeed},
                {"InvertInput", m.InvertInput}};
}

void PanTiltLook::Describe(Schema<PanTiltLook>& s) {
    s.Field("HorizontalAxis", &PanTiltLook::HorizontalAxis, "yaw, degrees about world up")
        .Field("VerticalAxis", &PanTiltLook::VerticalAxis, "pitch, degrees; positive looks down");
}

void PanTiltLook::UpdateLook(float dt) {
    // Without an enabled provider, the axes use the InputAxisValue they already hold.
    if (LookInputProvider* p = GetComponent<LookInputProvider>(); p && p->Enabled()) {
        Vector2 v = p->LookInput();
        HorizontalAxis.InputAxisValue = v.x;
        VerticalAxis.InputAxisValue = v.y;
    }
    HorizontalAxis.Update(dt);
    VerticalAxis.Update(dt);
}

}  // namespace eng
