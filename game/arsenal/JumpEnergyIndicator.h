#pragma once
// The jet legs' energy gauge: shown while the legs hover, filled to the mover's energy ratio.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class JumpEnergyIndicator : public eng::Component {
    ENG_COMPONENT(JumpEnergyIndicator, eng::Component)
public:
    static void Describe(eng::Schema<JumpEnergyIndicator>& s);

    // Settings
    eng::Ref<eng::ui::Image> _image;  // a filled image

    void SetHoveringActive(bool active);
    void JumpEnergyUpdate(float ratio);

protected:
    void OnStart() override;
    void OnDestroy() override;
};
