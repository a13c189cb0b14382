#pragma once
// The pressed look of an on-screen button: while its ButtonControls is held the image shows the
// pressed sprite and eases toward the pressed colour and a smaller scale; otherwise back.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "game/core/input/Controls.h"

class ButtonPress : public eng::Component {
    ENG_COMPONENT(ButtonPress, eng::Component)
public:
    static void Describe(eng::Schema<ButtonPress>& s);

    // Settings
    std::string _pressedSprite;
    float _pressedScale = 0.85f;
    float _pressedAlpha = 0.5f;

    // State, filled when created
    eng::Ref<eng::ui::Image> _buttonImage;
    std::string _defaultSprite;
    eng::Color _defaultColor;
    eng::Color _pressedColor;
    eng::Ref<ButtonControls> _buttonControls;

protected:
    void OnCreate() override;
    void OnFrame() override;
};
