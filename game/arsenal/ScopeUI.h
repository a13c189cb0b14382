#pragma once
// The scope overlay's image, following the aim toggle while enabled. The toggle changes nothing
// yet: the sprites are kept for a scope view.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class ScopeUI : public eng::Component {
    ENG_COMPONENT(ScopeUI, eng::Component)
public:
    static void Describe(eng::Schema<ScopeUI>& s);

    // Settings
    std::string _noScopeSprite;
    std::string _inScopeSprite;

    // State
    eng::Ref<eng::ui::Image> _image;

    void AimToggled(bool isAimOn);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};
