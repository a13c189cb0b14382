#pragma once
// An ammunition count on the HUD that a weapon may show; hidden until a weapon turns it on. The
// first display wins; a second removes its object.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class AmmoDisplay : public eng::Component {
    ENG_COMPONENT(AmmoDisplay, eng::Component)
public:
    static void Describe(eng::Schema<AmmoDisplay>& s);

    static inline eng::Ref<AmmoDisplay> Instance;

    // Settings
    eng::Ref<eng::ui::Text> _textField;

    static void SetAmmoText(int count);
    static void SetEnable(bool enabled);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
