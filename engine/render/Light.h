#pragma once
// The scene's sun: a directional light shining along its forward axis, with the ambient colour
// and one shadow map that covers `shadowDistance` around the camera. Only the first enabled
// light is used; more would cost a pass each on phones.
#include "engine/core/Component.h"

namespace eng {

class Light : public Component {
    ENG_COMPONENT(Light, Component)
    static constexpr bool RegistersEarly = true;  // registered before game components are created
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    Color ambientColor{0.42f, 0.45f, 0.52f, 1.0f};
    bool shadows = true;
    float shadowStrength = 0.75f;
    float shadowDistance = 40.0f;
    static void Describe(Schema<Light>& s);

    static Light* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
